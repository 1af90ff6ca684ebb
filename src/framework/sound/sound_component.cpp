/*
 * Plays sounds by serial id: PlaySound checks the group, records the request in loading_ and asks
 * the resource manager for the asset. The load callbacks find that record by serial, and Start
 * turns it into a playing agent chosen by the group. From then on the agent itself is the record:
 * its serial_id is nonzero while it holds a sound, and Update frees agents whose sound has ended
 * or lost what it follows. Free and GiveBack return the asset reference that each arrived load
 * brought, so a path that drops a sound has to go through one of them.
 */
#include "framework/sound/sound_component.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/entity/entity.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework {

SoundComponent::SoundComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

SoundComponent::~SoundComponent() = default;

// Splits at the last colon, so "UI:4" gives group "UI" with 4 agents, and "A:B:3" gives group
// "A:B" with 3. An entry without a colon is all name and gets one agent.
void SoundComponent::Awake() {
  for (const std::string& entry : m_SoundGroups) {
    const auto colon = entry.rfind(':');
    std::string name = entry.substr(0, colon);
    int agents = 1;
    if (colon != std::string::npos) {
      const std::string count = entry.substr(colon + 1);
      // At most two digits are let through, so std::stoi can neither throw nor overflow. "UI:",
      // "UI:x" and "UI:100" all become -1 and end in the warning, while "UI:0" is accepted as a
      // group without agents.
      const bool digits = !count.empty() && count.size() <= 2 &&
                          std::all_of(count.begin(), count.end(),
                                      [](unsigned char ch) { return std::isdigit(ch) != 0; });
      agents = digits ? std::stoi(count) : -1;
    }
    if (agents < 0 || !AddSoundGroup(name, agents)) {
      engine().log().Warning(
          "SoundComponent.m_SoundGroups: '{}' is not a new group as "
          "\"Name\" or \"Name:agents\"",
          entry);
    }
  }
}

// Groups ----------------------------------------------------------------------------------------

bool SoundComponent::AddSoundGroup(const std::string& name, int agentCount) {
  return AddSoundGroup(name, false, false, 1, agentCount);
}

// Builds the object tree as it goes: a root under this component's object, then one child per
// agent under that root. Returns before anything is created when the name is empty or taken.
bool SoundComponent::AddSoundGroup(const std::string& name, bool avoidBeingReplacedBySamePriority,
                                   bool mute, float volume, int agentCount) {
  if (name.empty() || HasSoundGroup(name)) return false;
  engine::SceneObject& root =
      engine().CreateObject(fmt::format("Sound Group - {}", name), &scene_object().transform());
  auto group = std::make_unique<SoundGroup>(name, root);
  group->AvoidBeingReplacedBySamePriority = avoidBeingReplacedBySamePriority;
  group->SetMute(mute);
  group->SetVolume(volume);
  // The count is held to 0 to 64: asking for 100 agents makes 64, and a negative number makes
  // none. A group left without agents exists, but PlaySound refuses it with SoundGroupHasNoAgent.
  for (int i = 0; i < std::clamp(agentCount, 0, 64); ++i) {
    group->AddAgent(
        engine().CreateObject(fmt::format("Sound Agent - {} - {}", name, i), &root.transform()));
  }
  // The map keeps a plain pointer into the group that groups_ owns. It stays valid when the vector
  // grows, because only the unique_ptr moves and not the group; taking a group out of groups_
  // would need its map entry erased too.
  groups_by_name_[name] = group.get();
  groups_.push_back(std::move(group));
  return true;
}

bool SoundComponent::HasSoundGroup(const std::string& name) const {
  return groups_by_name_.contains(name);
}

SoundGroup* SoundComponent::GetSoundGroup(const std::string& name) const {
  const auto it = groups_by_name_.find(name);
  return it != groups_by_name_.end() ? it->second : nullptr;
}

std::vector<SoundGroup*> SoundComponent::GetAllSoundGroups() const {
  std::vector<SoundGroup*> out;
  for (const auto& group : groups_) out.push_back(group.get());
  return out;
}

// Playing ---------------------------------------------------------------------------------------

int SoundComponent::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                              const PlaySoundParams& params, SoundBinding bind, std::any userData) {
  // Counted up before any check, so a refused sound also has its own id for the failure event to
  // carry. The first id is 1, which leaves 0 free to mean an agent without a sound.
  const int serial = ++serial_;
  SoundGroup* group = GetSoundGroup(soundGroupName);
  if (group == nullptr) {
    Fail(serial, soundAssetName, soundGroupName, PlaySoundErrorCode::SoundGroupNotExist,
         fmt::format("PlaySound: sound group '{}' does not exist", soundGroupName),
         std::move(userData));
    return serial;
  }
  if (group->SoundAgentCount() == 0) {
    Fail(serial, soundAssetName, soundGroupName, PlaySoundErrorCode::SoundGroupHasNoAgent,
         fmt::format("PlaySound: sound group '{}' has no agent", soundGroupName),
         std::move(userData));
    return serial;
  }
  auto* resources = GetComponent<ResourceComponent>(engine());
  if (resources == nullptr) {
    Fail(serial, soundAssetName, soundGroupName, PlaySoundErrorCode::LoadAssetFailure,
         fmt::format("PlaySound: no resource component to load the sound '{}'", soundAssetName),
         std::move(userData));
    return serial;
  }
  Loading loading;
  loading.serial = serial;
  loading.asset_name = soundAssetName;
  loading.group_name = soundGroupName;
  loading.params = params;
  loading.user_data = std::move(userData);
  // An entity wins when both bindings are given. Its id is kept beside the handle, so StillBound
  // can later tell that the object carries a different entity. is_bound is kept apart from the
  // handle, because a handle whose object is gone reads as null, just like one that was never set.
  if (bind.entity != nullptr) {
    loading.bound = engine::Handle<engine::SceneObject>(&bind.entity->scene_object());
    loading.bound_entity_id = bind.entity->Id();
    loading.is_bound = true;
  } else if (bind.object != nullptr) {
    loading.bound = engine::Handle<engine::SceneObject>(bind.object);
    loading.is_bound = true;
  }
  // The record goes in before the load is asked for, since both callbacks look it up by serial and
  // treat a missing one as a cancelled sound.
  loading_.emplace(serial, std::move(loading));
  // The callbacks hold handles and not `this`, because the component may be destroyed before the
  // asset arrives. In that case the asset is returned straight through the resource manager, if
  // that still exists.
  const engine::Handle<SoundComponent> self(this);
  const engine::Handle<ResourceComponent> loader(resources);
  resources->LoadAsset(
      soundAssetName,
      [self, loader, serial](const std::string&, const AssetPtr& asset, float duration,
                             const std::any&) {
        if (SoundComponent* manager = self.Get(); manager != nullptr) {
          manager->OnLoaded(serial, asset, duration);
        } else if (ResourceComponent* r = loader.Get(); r != nullptr) {
          r->UnloadAsset(asset);  // nobody is left to play it
        }
      },
      [self, serial](const std::string&, LoadAssetStatus, const std::string& errorMessage,
                     const std::any&) {
        if (SoundComponent* manager = self.Get(); manager != nullptr) {
          manager->OnLoadFailed(serial, errorMessage);
        }
      });
  return serial;
}

// Takes the record out of loading_ before starting, so the id stops counting as loading whatever
// Start decides. On success the agent keeps the asset reference; on failure it is given back here,
// so Start must not give it back itself.
void SoundComponent::OnLoaded(int serial, const AssetPtr& asset, float duration) {
  const auto it = loading_.find(serial);
  if (it == loading_.end()) {
    GiveBack(asset);  // stopped while loading
    return;
  }
  Loading loading = std::move(it->second);
  loading_.erase(it);
  if (!Start(loading, asset, duration)) GiveBack(asset);
}

// A sound stopped while loading has no record any more, so its failed load passes without a log
// line or an event. There is no asset to give back on this path.
void SoundComponent::OnLoadFailed(int serial, const std::string& errorMessage) {
  const auto it = loading_.find(serial);
  if (it == loading_.end()) return;
  Loading loading = std::move(it->second);
  loading_.erase(it);
  Fail(serial, loading.asset_name, loading.group_name, PlaySoundErrorCode::LoadAssetFailure,
       fmt::format("PlaySound: cannot load the sound '{}': {}", loading.asset_name, errorMessage),
       std::move(loading.user_data));
}

// Checks everything that can refuse the sound before it touches an agent: group, clip, binding,
// then priority. This order means that a damaged asset or a hidden target doesn't cost another
// sound its agent.
bool SoundComponent::Start(Loading& loading, const AssetPtr& asset, float duration) {
  // Moves the user data into the event, so the record is spent after a failure and the caller
  // should return at once.
  auto fail = [&](PlaySoundErrorCode code, const std::string& message) {
    Fail(loading.serial, loading.asset_name, loading.group_name, code, message,
         std::move(loading.user_data));
    return false;
  };
  SoundGroup* group = GetSoundGroup(loading.group_name);
  if (group == nullptr) {
    return fail(PlaySoundErrorCode::SoundGroupNotExist,
                fmt::format("PlaySound: sound group '{}' does not exist", loading.group_name));
  }
  std::shared_ptr<const engine::AudioClip> clip = asset->sound();
  if (!clip && asset->kind() == AssetKind::AudioClip) {
    // A sound from outside the sound folder: decoded now (a toolkit package's sound, say).
    auto decoded = engine::AudioClip::Decode(asset->bytes(), asset->name());
    if (!decoded) return fail(PlaySoundErrorCode::SetSoundAssetFailure, decoded.error());
    clip = *decoded;
  }
  if (!clip) {
    return fail(PlaySoundErrorCode::SetSoundAssetFailure,
                fmt::format("PlaySound: '{}' is not a sound ({})", asset->name(),
                            AssetKindName(asset->kind())));
  }
  // A null handle alone is not a failure, since an unbound sound has one too. Only is_bound
  // together with a missing or inactive object refuses the sound.
  const engine::SceneObject* bound = loading.bound.Get();
  if (loading.is_bound && (bound == nullptr || !bound->activeInHierarchy())) {
    return fail(
        PlaySoundErrorCode::Unknown,
        fmt::format("PlaySound: the object the sound '{}' follows is hidden", loading.asset_name));
  }
  SoundAgent* agent = group->Choose(loading.params.Priority);
  if (agent == nullptr) {
    return fail(PlaySoundErrorCode::IgnoredDueToLowPriority,
                fmt::format("PlaySound: '{}' ignored for priority {}: every agent of '{}' plays a "
                            "more important sound",
                            loading.asset_name, loading.params.Priority, loading.group_name));
  }
  // Choose may hand back an agent that is still playing. Its old sound must be freed before the
  // fields below are overwritten, or the reference to the old asset would be lost without being
  // given back.
  if (agent->serial_id != 0) Free(*agent);
  engine::AudioSource* source = agent->source.Get();
  if (source == nullptr) {
    return fail(PlaySoundErrorCode::Unknown, "PlaySound: the group's agent was destroyed");
  }
  const PlaySoundParams& p = loading.params;
  agent->serial_id = loading.serial;
  agent->asset = asset;
  agent->priority = p.Priority;
  agent->volume_in_group = p.VolumeInSoundGroup;
  agent->mute_in_group = p.MuteInSoundGroup;
  // A rising number and not a time, so two sounds started in the same frame still have an order
  // when Choose looks for the oldest among equal priorities.
  agent->started = ++started_;
  agent->bound = loading.bound;
  agent->is_bound = loading.is_bound;
  agent->bound_entity_id = loading.bound_entity_id;
  source->set_clip(clip);
  source->set_loop(p.Loop);
  source->set_pitch(p.Pitch);
  source->set_time(p.Time);
  // Needs volume_in_group and mute_in_group from above, as it combines them with the group's own
  // settings.
  group->Apply(*agent);
  // Places the source before it plays; otherwise the sound would start from wherever the agent
  // last was, until the next Update moved it.
  if (bound != nullptr) source->transform().set_position(bound->transform().position());
  source->Play(p.FadeInSeconds);

  auto args = ReferencePool::Acquire<PlaySoundSuccessEventArgs>();
  args->SerialId = loading.serial;
  args->SoundAssetName = loading.asset_name;
  args->SoundGroupName = loading.group_name;
  args->Duration = duration;
  args->UserData = std::move(loading.user_data);
  Fire(std::move(args));
  return true;
}

// Stopping, pausing, queries --------------------------------------------------------------------

SoundAgent* SoundComponent::FindPlaying(int serialId) const {
  if (serialId == 0) return nullptr;
  for (const auto& group : groups_) {
    for (auto& agent : group->agents()) {
      if (agent.serial_id == serialId) return &agent;
    }
  }
  return nullptr;
}

SoundGroup* SoundComponent::GroupOfSound(int serialId) const {
  if (serialId == 0) return nullptr;
  for (const auto& group : groups_) {
    for (const auto& agent : group->agents()) {
      if (agent.serial_id == serialId) return group.get();
    }
  }
  return nullptr;
}

// The agent counts as free at once, even when a fade-out was asked for: its id is no longer found
// and Choose may pick it again. The asset is moved to a local first, so the agent is fully reset
// by the time the resource manager is called.
void SoundComponent::Free(SoundAgent& agent, float fadeOutSeconds) {
  if (engine::AudioSource* source = agent.source.Get()) source->Stop(fadeOutSeconds);
  AssetPtr asset = std::move(agent.asset);
  agent.asset.reset();
  agent.serial_id = 0;
  agent.bound = {};
  agent.is_bound = false;
  agent.bound_entity_id = 0;
  GiveBack(asset);
}

// For a sound still loading, erasing the record is the whole cancellation: the load runs on, and
// OnLoaded gives the asset back when it finds no record. Stopping fires no event in either case.
bool SoundComponent::StopSound(int serialId, float fadeOutSeconds) {
  if (loading_.erase(serialId) > 0) return true;
  SoundAgent* agent = FindPlaying(serialId);
  if (agent == nullptr) return false;
  Free(*agent, fadeOutSeconds);
  return true;
}

void SoundComponent::StopAllLoadedSounds(float fadeOutSeconds) {
  for (const auto& group : groups_) {
    for (auto& agent : group->agents()) {
      if (agent.serial_id != 0) Free(agent, fadeOutSeconds);
    }
  }
}

void SoundComponent::StopAllLoadingSounds() {
  loading_.clear();
}

// The agent keeps its serial id and asset while paused, so the sound still counts as playing.
// Returns false for a sound that is still loading, since it has no agent yet.
bool SoundComponent::PauseSound(int serialId) {
  SoundAgent* agent = FindPlaying(serialId);
  engine::AudioSource* source = agent != nullptr ? agent->source.Get() : nullptr;
  if (source == nullptr) return false;
  source->Pause();
  return true;
}

bool SoundComponent::ResumeSound(int serialId) {
  SoundAgent* agent = FindPlaying(serialId);
  engine::AudioSource* source = agent != nullptr ? agent->source.Get() : nullptr;
  if (source == nullptr) return false;
  source->UnPause();
  return true;
}

bool SoundComponent::IsLoadingSound(int serialId) const {
  return loading_.contains(serialId);
}

bool SoundComponent::IsPlayingSound(int serialId) const {
  return FindPlaying(serialId) != nullptr;
}

std::vector<int> SoundComponent::GetAllLoadingSoundSerialIds() const {
  std::vector<int> ids;
  for (const auto& [serial, loading] : loading_) ids.push_back(serial);
  // The map has no order of its own. Ids rise with each PlaySound, so sorting gives the order of
  // the requests.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Frame -----------------------------------------------------------------------------------------

bool SoundComponent::StillBound(const SoundAgent& agent) const {
  if (!agent.is_bound) return true;
  const engine::SceneObject* object = agent.bound.Get();
  if (object == nullptr || !object->activeInHierarchy()) return false;
  if (agent.bound_entity_id == 0) return true;
  const auto* entity = object->GetComponent<Entity>();
  return entity != nullptr && entity->Id() == agent.bound_entity_id;
}

// Polls for the end of sounds, as no callback reports it. A paused source is not playing either,
// so isPaused has to be asked too, or pausing a sound would free its agent on the next frame.
void SoundComponent::Update() {
  for (const auto& group : groups_) {
    for (auto& agent : group->agents()) {
      if (agent.serial_id == 0) continue;
      engine::AudioSource* source = agent.source.Get();
      if (source == nullptr || !StillBound(agent) ||
          (!source->isPlaying() && !source->isPaused())) {
        Free(agent);
        continue;
      }
      if (const engine::SceneObject* bound = agent.bound.Get()) {
        source->transform().set_position(bound->transform().position());
      }
    }
  }
}

// Forgetting the loading records makes a late arrival end in GiveBack and not in Start. The
// playing sounds are then freed, which returns their assets.
void SoundComponent::OnDestroy() {
  loading_.clear();
  StopAllLoadedSounds();
}

// Events ----------------------------------------------------------------------------------------

void SoundComponent::Fail(int serial, const std::string& assetName, const std::string& groupName,
                          PlaySoundErrorCode code, const std::string& message, std::any userData) {
  // The message is passed as an argument and not as the format string, because it contains asset
  // and group names in which a brace would be read as a placeholder.
  engine().log().Warning("{}", message);
  auto args = ReferencePool::Acquire<PlaySoundFailureEventArgs>();
  args->SerialId = serial;
  args->SoundAssetName = assetName;
  args->SoundGroupName = groupName;
  args->ErrorCode = static_cast<std::int32_t>(code);
  args->ErrorMessage = message;
  args->UserData = std::move(userData);
  Fire(std::move(args));
}

// Takes ownership of the event either way: the bus gets it, or it goes back to the reference pool
// it was acquired from.
void SoundComponent::Fire(std::unique_ptr<GameEventArgs> args) {
  if (auto* bus = GetComponent<EventComponent>(engine()); bus != nullptr) {
    bus->Fire(this, std::move(args));
  } else {
    ReferencePool::Release(std::move(args));
  }
}

// Does nothing for a null asset or when the resource component is already gone, as can happen
// during shutdown.
void SoundComponent::GiveBack(const AssetPtr& asset) {
  if (!asset) return;
  if (auto* resources = GetComponent<ResourceComponent>(engine())) resources->UnloadAsset(asset);
}

}  // namespace hearth::framework

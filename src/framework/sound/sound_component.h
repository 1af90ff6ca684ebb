#pragma once
// The sound manager as a framework component: sound groups by name, each with its agents (how
// many sounds it plays at once), sounds loaded as assets through the resource manager and played
// on the engine's audio, each known by a serial id. Owns the groups (and their objects under its
// own), the records of sounds still loading and the assets of the sounds that play.
//
// Rules a caller relies on:
// - PlaySound returns the sound's serial id at once; the sound starts on a later frame, when its
//   asset arrives, with the success event, or fails with the failure event (group missing, no
//   agent, asset missing or damaged, not a sound, ignored for priority).
// - A new sound in a full group replaces the sound of lowest priority (the oldest among equals;
//   not an equal one when the group avoids that), or is ignored when every agent plays a more
//   important one. A larger priority is more important.
// - A sound bound to an entity or a scene object follows its position and stops when it hides
//   (inactive, destroyed, or, for an entity, hidden from its manager).
// - Each asset is held while its sound plays and given back when the sound ends or stops;
//   stopping a sound still loading cancels it (its asset is given back when it arrives).
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "framework/core/framework_component.h"
#include "framework/core/game_event_args.h"
#include "framework/resource/asset.h"
#include "framework/sound/sound_events.h"
#include "framework/sound/sound_group.h"

namespace hearth::framework {

class Entity;

struct PlaySoundParams {
  float Time = 0;  // seconds into the sound
  bool MuteInSoundGroup = false;
  bool Loop = false;
  int Priority = 0;
  float VolumeInSoundGroup = 1;
  float FadeInSeconds = 0;
  float Pitch = 1;
};

// What a sound follows: nothing, a scene object or an entity.
struct SoundBinding {
  engine::SceneObject* object = nullptr;
  Entity* entity = nullptr;
};

class SoundComponent final : public FrameworkComponent {
 public:
  explicit SoundComponent(engine::SceneObject& owner);
  ~SoundComponent() override;
  std::string_view type_name() const override { return "SoundComponent"; }

  // Editor field: groups made when the component wakes, each "Name" (one agent) or
  // "Name:agents" ("UI:4"); a malformed entry is logged and skipped.
  std::vector<std::string> m_SoundGroups;

  // Groups ----------------------------------------------------------------------------------
  // False when a group of that name exists already (or the name is empty).
  bool AddSoundGroup(const std::string& name, int agentCount);
  bool AddSoundGroup(const std::string& name, bool avoidBeingReplacedBySamePriority, bool mute,
                     float volume, int agentCount);
  bool HasSoundGroup(const std::string& name) const;
  SoundGroup* GetSoundGroup(const std::string& name) const;
  std::vector<SoundGroup*> GetAllSoundGroups() const;  // in creation order
  int SoundGroupCount() const { return static_cast<int>(groups_.size()); }

  // Sounds ----------------------------------------------------------------------------------
  int PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                const PlaySoundParams& params = {}, SoundBinding bind = {}, std::any userData = {});
  // True when the id was loading or playing; a playing sound may fade out.
  bool StopSound(int serialId, float fadeOutSeconds = 0);
  void StopAllLoadedSounds(float fadeOutSeconds = 0);
  void StopAllLoadingSounds();
  bool PauseSound(int serialId);
  bool ResumeSound(int serialId);
  bool IsLoadingSound(int serialId) const;
  // Playing or paused on an agent.
  bool IsPlayingSound(int serialId) const;
  std::vector<int> GetAllLoadingSoundSerialIds() const;
  // The group of a playing sound, or null.
  SoundGroup* GroupOfSound(int serialId) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Loading {
    int serial = 0;
    std::string asset_name;
    std::string group_name;
    PlaySoundParams params;
    engine::Handle<engine::SceneObject> bound;
    bool is_bound = false;
    int bound_entity_id = 0;
    std::any user_data;
  };

  void OnLoaded(int serial, const AssetPtr& asset, float duration);
  void OnLoadFailed(int serial, const std::string& errorMessage);
  // Starts the loaded sound on an agent, or fires the failure; false when it did not start.
  bool Start(Loading& loading, const AssetPtr& asset, float duration);
  bool StillBound(const SoundAgent& agent) const;
  // Stops the agent's sound and gives its asset back.
  void Free(SoundAgent& agent, float fadeOutSeconds = 0);
  SoundAgent* FindPlaying(int serialId) const;
  void Fail(int serial, const std::string& assetName, const std::string& groupName,
            PlaySoundErrorCode code, const std::string& message, std::any userData);
  void Fire(std::unique_ptr<GameEventArgs> args);
  void GiveBack(const AssetPtr& asset);

  std::vector<std::unique_ptr<SoundGroup>> groups_;  // in creation order
  std::unordered_map<std::string, SoundGroup*> groups_by_name_;
  std::unordered_map<int, Loading> loading_;
  int serial_ = 0;
  std::uint64_t started_ = 0;
};

}  // namespace hearth::framework

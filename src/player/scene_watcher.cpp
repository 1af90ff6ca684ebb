/*
 * Tells the run story what happens to scenes and to the agents walking in them. Loads, unloads and
 * shown entities arrive as framework events, and changes of the active scene through an engine
 * listener. Restarts, depth of field and walks have no event here: AfterFrame compares the current
 * state with what it remembered from earlier frames. Story lines from both sources share frame_,
 * so AfterFrame must run once per frame to keep their numbers right. Summary condenses the
 * counters into one line.
 */
#include "player/scene_watcher.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "framework/core/event_component.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_events.h"
#include "framework/scene/scene_component.h"
#include "framework/scene/scene_events.h"
#include "host/app/client_app.h"
#include "host/scenes/scene_logic.h"
#include "player/run_story.h"

namespace hearth::player {

namespace {
// The root object a scene logic lives on.
constexpr std::string_view kSceneLogicRoot = "[SceneLogic]";
constexpr std::string_view kGroundLayer = "Ground";
// How far above a point the ray that finds the ground under it starts, and how far it reaches.
constexpr float kGroundProbeHeight = 1;
// The reach counts from the raised start, so ground is found down to 99 below the point itself.
constexpr float kGroundProbeReach = 100;
constexpr std::size_t kProgressShown = 8;
// A run that goes on for hours names its first active scenes only.
constexpr std::size_t kActivationsNamed = 12;

// Counts the object itself and all its descendants: a root with two childless children gives 3.
int CountObjects(const engine::SceneObject& object) {
  int count = 1;
  for (engine::Transform* child : object.transform().children())
    count += CountObjects(child->scene_object());
  return count;
}

// The objects the scene's file made: the scene logic's root is the host's, not the scene's.
int SceneObjectCount(const engine::Scene& scene) {
  int count = 0;
  for (engine::SceneObject* root : scene.GetRootGameObjects()) {
    if (root->name() != kSceneLogicRoot) count += CountObjects(*root);
  }
  return count;
}

SceneLogic* LogicOf(const engine::Scene& scene) {
  for (engine::SceneObject* root : scene.GetRootGameObjects()) {
    if (root->name() != kSceneLogicRoot) continue;
    // A root with the right name but no logic on it doesn't end the search; a later root of the
    // same name may still have one.
    if (auto* logic = root->GetComponent<SceneLogic>()) return logic;
  }
  return nullptr;
}

// Lists the latest kProgressShown reports, rounded to whole percents. With ten reports skipped is
// 2, so the text starts with "..., " and goes on with the third; a report of 0.456 reads 46%.
std::string Percentages(const std::vector<float>& progress) {
  std::string text;
  const std::size_t skipped =
      progress.size() > kProgressShown ? progress.size() - kProgressShown : 0;
  if (skipped > 0) text = "..., ";
  for (std::size_t i = skipped; i < progress.size(); ++i) {
    if (i > skipped) text += ", ";
    text += fmt::format("{}%", static_cast<int>(std::lround(progress[i] * 100)));
  }
  return text;
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "Hero[-10000010]" (an entity's instance) -> "hero".
std::string WalkerName(const std::string& object_name) {
  // Without a bracket find gives npos, and substr then takes the whole name.
  return Lowercase(object_name.substr(0, object_name.find('[')));
}
}  // namespace

SceneWatcher::SceneWatcher(engine::Engine& engine, RunStory& story)
    : engine_(engine), story_(story) {
  // The listener captures this, so the destructor has to remove it before the watcher's memory
  // goes.
  active_listener_ = engine_.AddActiveSceneChangedListener(
      [this](engine::Scene*, engine::Scene& next) { OnActiveSceneChanged(next); });
}

SceneWatcher::~SceneWatcher() {
  engine_.RemoveActiveSceneChangedListener(active_listener_);
  // The bus may be destroyed before the watcher; the handle then gives null and there is nothing
  // left to unsubscribe from.
  if (framework::EventComponent* bus = bus_.Get()) {
    for (const Subscription& s : subscriptions_) bus->Unsubscribe(s.id, s.handler);
  }
}

void SceneWatcher::AfterFrame(std::int64_t frame) {
  frame_ = frame;
  // The bus may not exist during the first frames, so this is tried each frame until it does.
  // Testing subscriptions_ as well makes it happen once: after the bus has gone, the list is still
  // filled and no second set is added.
  if (bus_.IsNull() && subscriptions_.empty()) {
    if (framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>())
      Subscribe(*bus);
  }
  // These three run while frame_ is the frame just finished, so what they find is dated to it and
  // not to the next one.
  WatchRestarts();
  WatchDepthOfField();
  WatchWalks();
  // Events and listeners reach this watcher while the next frame runs.
  frame_ = frame + 1;
}

std::string SceneWatcher::Summary() const {
  // A run without any load, finished or failed, has no summary, even if scenes became active or
  // agents walked.
  if (scenes_loaded_ == 0 && scenes_failed_ == 0) return {};
  std::string text = fmt::format("{} loaded, {} unloaded, {} restarted", scenes_loaded_,
                                 scenes_unloaded_, restarts_);
  if (scenes_failed_ > 0) text += fmt::format(", {} failed to load", scenes_failed_);
  if (!activated_.empty()) {
    text += "; active in turn:";
    for (const std::string& name : activated_) text += " " + name;
    // The names stop at kActivationsNamed while the counter goes on: after 15 changes, 12 names
    // are followed by "... (15 changes)".
    if (activations_ > static_cast<int>(activated_.size()))
      text += fmt::format(" ... ({} changes)", activations_);
  }
  text += fmt::format("; {} walk{} by navigation", walks_, walks_ == 1 ? "" : "s");
  return text;
}

void SceneWatcher::Subscribe(framework::EventComponent& bus) {
  bus_ = ClientApp::Component<framework::EventComponent>();
  const auto add = [this, &bus](std::int32_t id,
                                void (SceneWatcher::*on)(framework::GameEventArgs&)) {
    // The same handler object is subscribed and stored, because Unsubscribe is given the id and
    // the handler together.
    framework::EventHandler handler(
        [this, on](engine::Object*, framework::GameEventArgs& args) { (this->*on)(args); });
    bus.Subscribe(id, handler);
    subscriptions_.push_back({id, handler});
  };
  add(framework::LoadSceneSuccessEventArgs::EventId(), &SceneWatcher::OnLoaded);
  add(framework::LoadSceneFailureEventArgs::EventId(), &SceneWatcher::OnLoadFailed);
  add(framework::LoadSceneUpdateEventArgs::EventId(), &SceneWatcher::OnLoadUpdate);
  add(framework::UnloadSceneSuccessEventArgs::EventId(), &SceneWatcher::OnUnloaded);
  add(framework::UnloadSceneFailureEventArgs::EventId(), &SceneWatcher::OnUnloadFailed);
  add(framework::ShowEntitySuccessEventArgs::EventId(), &SceneWatcher::OnEntityShown);
}

void SceneWatcher::OnLoaded(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::LoadSceneSuccessEventArgs&>(args);
  const std::string name = framework::SceneComponent::GetSceneName(e.SceneAssetName);
  auto* scenes = ClientApp::Get<framework::SceneComponent>();
  // The scene can be missing by the time the event arrives; the load is still counted and told,
  // with 0 objects.
  const engine::Scene* scene = scenes != nullptr ? scenes->GetScene(e.SceneAssetName) : nullptr;
  ++scenes_loaded_;
  std::string text = fmt::format("scene {} loaded ({} objects) in {:.2f} s", name,
                                 scene != nullptr ? SceneObjectCount(*scene) : 0, e.Duration);
  if (auto it = progress_.find(name); it != progress_.end()) {
    text += ", progress " + Percentages(it->second);
    // The reports belong to this load; left in place, they would show up again in the line of the
    // scene's next load.
    progress_.erase(it);
  }
  story_.Add(frame_, text);
}

void SceneWatcher::OnLoadFailed(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::LoadSceneFailureEventArgs&>(args);
  const std::string name = framework::SceneComponent::GetSceneName(e.SceneAssetName);
  ++scenes_failed_;
  // A failed load drops its progress too, so a second try starts with an empty list.
  progress_.erase(name);
  // An asset path that yields no scene name is shown whole, so the line still says what failed.
  story_.Add(frame_, fmt::format("scene {} failed to load: {}",
                                 name.empty() ? e.SceneAssetName : name, e.ErrorMessage));
}

void SceneWatcher::OnLoadUpdate(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::LoadSceneUpdateEventArgs&>(args);
  // Creates the list on the first report and keeps arrival order; nothing is told until the load
  // ends.
  progress_[framework::SceneComponent::GetSceneName(e.SceneAssetName)].push_back(e.Progress);
}

void SceneWatcher::OnUnloaded(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::UnloadSceneSuccessEventArgs&>(args);
  const std::string name = framework::SceneComponent::GetSceneName(e.SceneAssetName);
  ++scenes_unloaded_;
  // Forgets the scene's logic so that loading it again counts as a first sight, not a restart.
  // WatchRestarts stores under scene->name(), so that name and the one taken from the asset must
  // agree.
  logics_.erase(name);
  story_.Add(frame_, fmt::format("scene {} unloaded", name));
}

void SceneWatcher::OnUnloadFailed(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::UnloadSceneFailureEventArgs&>(args);
  story_.Add(frame_, fmt::format("scene {} could not be unloaded (it is not loaded)",
                                 framework::SceneComponent::GetSceneName(e.SceneAssetName)));
}

// Agents arrive with the entities that carry them.
void SceneWatcher::OnEntityShown(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::ShowEntitySuccessEventArgs&>(args);
  const framework::Entity* entity = e.Entity.Get();
  if (entity == nullptr) return;
  auto* agent = entity->scene_object().GetComponent<engine::NavMeshAgent>();
  if (agent == nullptr) return;
  const engine::Handle<engine::NavMeshAgent> handle(agent);
  // An entity can be shown more than once with the same agent; a second entry would have each of
  // its walks told and counted twice.
  const bool known = std::any_of(walks_in_view_.begin(), walks_in_view_.end(),
                                 [&](const Walk& w) { return w.agent == handle; });
  if (!known) walks_in_view_.push_back({handle, WalkerName(entity->scene_object().name())});
}

void SceneWatcher::OnActiveSceneChanged(engine::Scene& next) {
  // At the quit every scene goes; that is no step of the game's.
  if (engine_.application().quit_requested()) return;
  ++activations_;
  if (activated_.size() < kActivationsNamed) activated_.push_back(next.name());
  story_.Add(frame_, fmt::format("scene {} active", next.name()));
}

// A restart replaces the logic on the scene's "[SceneLogic]" root by a new one.
void SceneWatcher::WatchRestarts() {
  auto* scenes = ClientApp::Get<framework::SceneComponent>();
  if (scenes == nullptr) return;
  for (const std::string& asset : scenes->GetLoadedSceneAssetNames()) {
    const engine::Scene* scene = scenes->GetScene(asset);
    if (scene == nullptr) continue;
    SceneLogic* logic = LogicOf(*scene);
    if (logic == nullptr) continue;
    const engine::Handle<SceneLogic> now(logic);
    // emplace leaves an existing entry alone, so three cases follow: a new entry is a first sight,
    // an equal handle means nothing changed, and a different handle is a restart. The look is once
    // per frame, so two restarts within one frame count as one.
    auto [it, fresh] = logics_.emplace(scene->name(), now);
    if (fresh || it->second == now) continue;
    it->second = now;
    ++restarts_;
    story_.Add(frame_, fmt::format("scene {} restarted", scene->name()));
  }
}

// The volumes on the loaded scenes' cameras; one seen for the first time is told only when its
// depth of field is on.
void SceneWatcher::WatchDepthOfField() {
  auto* scenes = ClientApp::Get<framework::SceneComponent>();
  if (scenes == nullptr) return;
  // Entries of destroyed volumes go first, so the list doesn't grow with each scene that is loaded
  // and unloaded.
  std::erase_if(depth_of_field_, [](const auto& seen) { return seen.first.IsNull(); });
  for (const std::string& asset : scenes->GetLoadedSceneAssetNames()) {
    const engine::Scene* scene = scenes->GetScene(asset);
    if (scene == nullptr) continue;
    for (engine::SceneObject* root : scene->GetRootGameObjects()) {
      for (engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>(true)) {
        auto* volume = camera->scene_object().GetComponent<engine::PostProcessVolume>();
        // A camera is passed over unless its own object has a volume with a profile that holds a
        // depth of field setting.
        const engine::DepthOfField* setting =
            volume != nullptr && volume->profile() ? volume->profile()->GetDepthOfField() : nullptr;
        if (setting == nullptr) continue;
        const engine::Handle<engine::PostProcessVolume> handle(volume);
        auto seen = std::find_if(depth_of_field_.begin(), depth_of_field_.end(),
                                 [&](const auto& s) { return s.first == handle; });
        if (seen == depth_of_field_.end()) {
          // A volume that starts switched off is remembered in silence, so that switching it on
          // later shows up as a change. Only the enabled flag is kept, so a new aperture alone
          // tells nothing.
          depth_of_field_.emplace_back(handle, setting->enabled);
          if (!setting->enabled) continue;
        } else if (seen->second == setting->enabled) {
          continue;
        } else {
          seen->second = setting->enabled;
        }
        story_.Add(frame_,
                   fmt::format("{}'s camera: depth of field {}, aperture {:.1f}", scene->name(),
                               setting->enabled ? "on" : "off", setting->aperture));
      }
    }
  }
}

// Follows each agent through two states. A walk begins when a path exists or is being computed,
// and ends on arrival, which is told and counted, or when the path is dropped, which is not. A new
// destination given on the way doesn't split the walk: the start stays, and the end is wherever
// the agent finally arrives.
void SceneWatcher::WatchWalks() {
  std::erase_if(walks_in_view_, [](const Walk& w) { return w.agent.IsNull(); });
  for (Walk& walk : walks_in_view_) {
    const engine::NavMeshAgent& agent = *walk.agent;
    const engine::Vector3 at = agent.scene_object().transform().position();
    const bool going = agent.hasPath() || agent.pathPending();
    if (!walk.walking) {
      // Losing the path clears the arrival mark, so a later order to the same destination counts
      // as a new walk.
      if (!going) walk.arrived = false;
      // An agent may keep its path after arriving. With the same destination as at the arrival
      // that is the old walk, not a new one; without this test it would be told again and again.
      if (!going || (walk.arrived && agent.destination() == walk.destination)) continue;
      walk.walking = true;
      walk.arrived = false;
      // Start time and place are taken in the frame where the path is first seen; arrival is
      // tested from the next frame on.
      walk.started = engine_.time().time();
      walk.from = at;
      continue;
    }
    if (!going) {  // the path was dropped (a warp, a reset) before the agent got there
      walk.walking = false;
      continue;
    }
    // While a path is being computed the remaining distance can't be relied on, so arrival waits
    // for it. With a stoppingDistance of 0.5, an agent 0.4 away has arrived.
    if (agent.pathPending() || agent.remainingDistance() > agent.stoppingDistance) continue;
    walk.walking = false;
    walk.arrived = true;
    walk.destination = agent.destination();
    ++walks_;
    // Both places are looked up now, at the arrival, so a start whose ground has since been
    // unloaded appears as coordinates.
    story_.Add(frame_,
               fmt::format("{} walked from {} to {} in {:.1f} s", walk.who, PlaceOf(walk.from),
                           PlaceOf(at), engine_.time().time() - walk.started));
  }
}

// Names a position after the scene whose ground lies under it, so a point above the ground of a
// scene called Harbor reads "the harbor". Without such ground it gives the coordinates to one
// decimal.
std::string SceneWatcher::PlaceOf(engine::Vector3 position) {
  const int ground = engine_.layers().NameToLayer(kGroundLayer);
  // The mask holds one bit per layer: a Ground layer with index 3 gives 1 << 3, which is 8.
  // NameToLayer gives a negative index for an unknown name, which can't be shifted, so the default
  // layers are used instead.
  const int mask = ground >= 0 ? 1 << ground : engine::Physics::kDefaultRaycastLayers;
  engine::RaycastHit hit;
  // Starting above the point finds the ground even when the position lies exactly on the surface
  // or slightly below it.
  const engine::Vector3 from = position + engine::Vector3(0, kGroundProbeHeight, 0);
  // Triggers are ignored because a trigger volume around the point isn't ground and could belong
  // to another scene.
  if (engine_.physics().Raycast(from, engine::Vector3(0, -1, 0), hit, kGroundProbeReach, mask,
                                engine::QueryTriggerInteraction::Ignore)) {
    if (const engine::Scene* scene = hit.collider->scene_object().scene())
      return "the " + Lowercase(scene->name());
  }
  return fmt::format("({:.1f}, {:.1f}, {:.1f})", position.x, position.y, position.z);
}

}  // namespace hearth::player

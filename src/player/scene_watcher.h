#pragma once
// Watches a run's scenes for its story: scenes loaded (with their load progress), failing to
// load and unloaded, the active scene changing, a scene's logic restarted, the depth of field of
// the scenes' cameras switched on and off, and walks by navigation agents (from the scene under the
// start to the scene under the end). Owns its event subscriptions and its active-scene listener
// (given back when it goes); everything it watches it holds by handle.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/types.h"
#include "framework/core/event_pool.h"

namespace hearth::engine {
class Engine;
class NavMeshAgent;
class PostProcessVolume;
class Scene;
}  // namespace hearth::engine

namespace hearth::framework {
class EventComponent;
class GameEventArgs;
}  // namespace hearth::framework

namespace hearth {
class SceneLogic;
}

namespace hearth::player {

class RunStory;

class SceneWatcher {
 public:
  SceneWatcher(engine::Engine& engine, RunStory& story);
  ~SceneWatcher();
  SceneWatcher(const SceneWatcher&) = delete;
  SceneWatcher& operator=(const SceneWatcher&) = delete;

  // Once per frame, after the frame ran.
  void AfterFrame(std::int64_t frame);

  int scenes_loaded() const { return scenes_loaded_; }
  int scenes_unloaded() const { return scenes_unloaded_; }
  int scenes_failed() const { return scenes_failed_; }
  int restarts() const { return restarts_; }
  int walks() const { return walks_; }
  // The first scenes made active, in turn, and how many changes there were.
  const std::vector<std::string>& activated() const { return activated_; }
  int activations() const { return activations_; }
  // One line for the run's summary; empty when the run had no scenes.
  std::string Summary() const;

 private:
  struct Walk {
    engine::Handle<engine::NavMeshAgent> agent;
    std::string who;
    bool walking = false;
    // An agent that has arrived keeps its path until it is given another destination.
    bool arrived = false;
    engine::Vector3 destination{0};
    float started = 0;
    engine::Vector3 from{0};
  };

  void Subscribe(framework::EventComponent& bus);
  void OnLoaded(framework::GameEventArgs& args);
  void OnLoadFailed(framework::GameEventArgs& args);
  void OnLoadUpdate(framework::GameEventArgs& args);
  void OnUnloaded(framework::GameEventArgs& args);
  void OnUnloadFailed(framework::GameEventArgs& args);
  void OnEntityShown(framework::GameEventArgs& args);
  void OnActiveSceneChanged(engine::Scene& next);
  void WatchRestarts();
  void WatchDepthOfField();
  void WatchWalks();
  // "the town": the scene of the ground straight below `position`.
  std::string PlaceOf(engine::Vector3 position);

  engine::Engine& engine_;
  RunStory& story_;
  engine::Handle<framework::EventComponent> bus_;
  struct Subscription {
    std::int32_t id;
    framework::EventHandler handler;
  };
  std::vector<Subscription> subscriptions_;
  int active_listener_ = 0;
  std::int64_t frame_ = 0;
  // Progress reports of each scene being loaded, by scene name.
  std::map<std::string, std::vector<float>> progress_;
  // The logic on each loaded scene's "[SceneLogic]" root, by scene name.
  std::map<std::string, engine::Handle<SceneLogic>> logics_;
  // Whether each camera volume's depth of field was on when last seen.
  std::vector<std::pair<engine::Handle<engine::PostProcessVolume>, bool>> depth_of_field_;
  std::vector<Walk> walks_in_view_;
  int scenes_loaded_ = 0;
  int scenes_unloaded_ = 0;
  int scenes_failed_ = 0;
  int restarts_ = 0;
  int walks_ = 0;
  std::vector<std::string> activated_;
  int activations_ = 0;
};

}  // namespace hearth::player

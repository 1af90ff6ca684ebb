#pragma once
// The engine context: owns scenes and scene objects, the clock and time, input, application and
// screen facts, the log, layers, component types and routines, and runs the frame loop.
// Several engines can live side by side (tests); nothing here is global.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/component_factory.h"
#include "engine/input.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/profiler.h"
#include "engine/project_settings.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tags.h"
#include "engine/time.h"

namespace hearth::engine {

class Graphics;
class Navigation;
class SceneFile;
class ShaderLibrary;

struct EngineConfig {
  ApplicationConfig application;
  std::string log_file;  // empty: console only
  bool log_console = true;
  float fixed_delta_time = 0.02f;
  ProjectSettings project;  // layer names, tags, the layer matrix
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {}, std::unique_ptr<Clock> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Objects -----------------------------------------------------------------------------
  // A new object under `parent`, or a root of the active scene.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A scene object (with its children) or a component: at once, or at the end of the frame.
  void Destroy(Object& object, bool immediate = false);
  // First active object with this name in a loaded scene; "a/b/c" walks down from a root.
  SceneObject* Find(std::string_view name) const;
  // Calls the receiver `method` on the active object named `object_name`; false if none took it.
  bool SendMessageTo(std::string_view object_name, const std::string& method,
                     const std::string& argument);
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> found;
    for (const Scene* scene : loaded_scenes()) {
      for (SceneObject* root : scene->GetRootGameObjects()) {
        for (T* t : root->GetComponentsInChildren<T>(include_inactive)) found.push_back(t);
      }
    }
    return found;
  }
  const std::shared_ptr<ObjectTable>& objects() const { return table_; }

  // Scenes ------------------------------------------------------------------------------
  // Called with the scene that stops being active (null when it was just unloaded) and the one
  // that becomes active.
  using ActiveSceneChangedListener = std::function<void(Scene* current, Scene& next)>;

  Scene& CreateScene(std::string name, std::string path = {});
  Scene& active_scene() const { return *active_scene_; }
  // Makes a loaded scene the active one (new root objects go there); the listeners hear it when
  // the active scene changes. Refused (logged) for a scene that is not loaded.
  void SetActiveScene(Scene& scene);
  // The loaded scene with that handle, name or path; null once it has been unloaded.
  Scene* GetSceneByHandle(int handle) const;
  Scene* GetSceneByName(std::string_view name) const;
  Scene* GetSceneByPath(std::string_view path) const;
  std::vector<Scene*> loaded_scenes() const;
  int sceneCount() const { return static_cast<int>(loaded_scenes().size()); }
  // Destroys the scene's objects now and removes the scene: its Scene& dies, lookups by its
  // handle give null. An unloaded active scene hands over to the first other loaded scene.
  // False for a scene that is not loaded, and for the only loaded scene (it stays).
  bool UnloadScene(Scene& scene);
  // Returns an id for RemoveActiveSceneChangedListener. A listener that raises is logged.
  int AddActiveSceneChangedListener(ActiveSceneChangedListener listener);
  void RemoveActiveSceneChangedListener(int id);
  // A root object (with its subtree) joins another loaded scene as its last root. Refused
  // (logged) for an object with a parent and for a scene that is not loaded.
  void MoveGameObjectToScene(SceneObject& root, Scene& scene);
  // Active objects of every loaded scene carrying `tag`, scene by scene in walk order.
  std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The first of them, or null.
  SceneObject* FindWithTag(std::string_view tag) const;

  // Frame loop --------------------------------------------------------------------------
  // One frame in the documented order; returns false once the application has quit.
  bool RunFrame();
  // Runs until quit or `max_frames` frames (0: no limit); returns the frames run.
  std::int64_t Run(std::int64_t max_frames = 0);
  bool running() const { return running_; }
  // Runs tick once per frame after Update, after the ticks added before it (the tween library
  // moves its tweens here).
  void AddFrameTick(std::function<void()> tick) { frame_ticks_.push_back(std::move(tick)); }
  void SetFocus(bool focus);
  void SetPause(bool pause);
  // Sends quit to every behaviour, then destroys every object. Called by the loop on quit.
  void Shutdown();

  // Services ----------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Application& application() { return application_; }
  const Application& application() const { return application_; }
  Screen& screen() { return screen_; }
  Logger& log() { return *log_; }
  // The frame profiler: the loop times its phases in it while it is on.
  Profiler& profiler() { return profiler_; }
  Layers& layers() { return layers_; }
  // Shaders by name and the global LOD ceiling (engine/render/shader.h).
  ShaderLibrary& shaders();
  Tags& tags() { return tags_; }
  Physics& physics() { return *physics_; }
  // Navigation meshes, path queries and the agents' crowd (engine/navigation/navigation.h);
  // made on first use, when it also adds the frame tick that moves the agents.
  Navigation& navigation();
  ComponentFactory& factories() { return factories_; }
  const ComponentFactory& factories() const { return factories_; }
  RoutineScheduler& routines() { return routines_; }
  // The Android runtime bridge, or nullptr where there is none.
  AndroidBridge* android() { return android_.get(); }
  void set_android(std::unique_ptr<AndroidBridge> bridge) { android_ = std::move(bridge); }
  // The GPU renderer, or null when the engine draws nothing (engine/render/graphics.h). The
  // engine owns it; set it before the first frame.
  Graphics* graphics() { return graphics_.get(); }
  void set_graphics(std::unique_ptr<Graphics> graphics);
  Clock& clock() { return *clock_; }
  void set_clock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

  // Per-engine state of higher layers (the framework's registry, for instance), by type.
  template <class T>
  T& Context() {
    auto& slot = contexts_[std::type_index(typeid(T))];
    if (!slot.has_value()) slot = std::make_shared<T>();
    return *std::any_cast<std::shared_ptr<T>&>(slot);
  }

  // True while template instantiation holds back Awake/OnEnable until the tree is complete.
  bool waking_suspended() const { return wake_suspension_ > 0; }

 private:
  friend class SceneObject;
  friend class ObjectTemplate;
  friend class Behaviour;
  friend Scene& InstantiateScene(Engine& engine, const SceneFile& file, bool activate);
  // The engine's own component types (cameras) for templates.
  void RegisterEngineTypes();
  void RegisterColliderTypes();
  void RegisterBehaviour(Behaviour& behaviour);
  void StartPendingBehaviours();
  void RunFixedSteps();
  void RunFrameTicks();
  template <class F>
  void ForEachLiveBehaviour(F&& f);
  void DestroyNow(Object& object);
  void DestroyObjectTree(SceneObject& object);
  void FlushDestroys();
  void CompactBehaviours();
  void SuspendWaking() { ++wake_suspension_; }
  void ResumeWaking() { --wake_suspension_; }
  void DestroySceneRoots(Scene& scene);
  // Destroys every object of every scene (quit and teardown).
  void DestroyAllObjects();
  void NotifyActiveSceneChanged(Scene* current, Scene& next);

  std::shared_ptr<ObjectTable> table_;
  std::unique_ptr<Logger> log_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<AndroidBridge> android_;
  std::unique_ptr<Physics> physics_;        // before the objects: colliders leave it as they go
  std::unique_ptr<Navigation> navigation_;  // likewise: agents and surfaces leave it
  std::unique_ptr<Graphics> graphics_;      // after the objects: its caches outlive none of them
  Profiler profiler_;
  Time time_;
  Input input_;
  Application application_;
  Screen screen_;
  Layers layers_;
  Tags tags_;
  ComponentFactory factories_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* creation_scene_ = nullptr;  // while a scene file is instantiated: where new roots go
  std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects_;
  std::vector<Handle<Behaviour>> behaviours_;  // creation order
  std::vector<Handle<Object>> pending_destroys_;
  std::vector<std::function<void()>> frame_ticks_;
  std::unordered_map<std::type_index, std::any> contexts_;
  std::vector<std::pair<int, ActiveSceneChangedListener>> scene_listeners_;
  int next_scene_listener_ = 1;
  double fixed_accumulator_ = 0;
  int next_scene_handle_ = 1;
  int wake_suspension_ = 0;
  bool running_ = true;
  bool shut_down_ = false;
};

}  // namespace hearth::engine

#pragma once
// Scene operations for scripts on top of the framework's scene manager: loading a scene together
// with its scene logic, making a loaded scene the active one (cameras switched, logics told),
// restarting a scene's logic and unloading a scene safely. Also the path of the scene the game
// treats as active. Static; the state is ActiveScenePath alone.
#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace hearth {

namespace engine {
class Scene;
}
namespace framework {
class SceneComponent;
}

class SceneLuaData;

class SceneExtension {
 public:
  SceneExtension() = delete;

  // The asset path of the scene the game treats as active; the start scene's at first and after
  // the active scene is unloaded.
  static std::string ActiveScenePath;
  // "Assets/Game/Start" with the engine's scene extension.
  static std::string StartScenePath();

  // Log line of a load while the same scene is loading; part of the interface.
  static constexpr std::string_view kSceneLoading = "场景正在加载中: ";
  // The orthographic size of the main camera on screens taller than 2:1.
  static constexpr float kTallScreenRatio = 2.0f;
  static constexpr float kTallScreenOrthographicSize = 8.5f;
  // Milliseconds of scaled time between a restart's OnInit and its OnEnter.
  static constexpr int kRestartEnterDelay = 100;
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // Loads the scene additively with the record as the load's user data, so it gets a logic;
  // while the scene is loading already, only logs.
  static void LoadSceneAddLogic(framework::SceneComponent& scene, const std::string& SceneName,
                                std::shared_ptr<SceneLuaData> luaData);
  // Makes a loaded scene the active one; nothing for a scene that is not loaded.
  static void SetActiveScene(framework::SceneComponent& scene, const std::string& SceneName);
  // Replaces the scene's logic by a fresh one bound to the record: OnQuit(nil) and destruction of
  // the old, OnInit at once and OnEnter 100 ms of scaled time later on the new.
  static void Restart(framework::SceneComponent& scene, const std::string& SceneName,
                      std::shared_ptr<SceneLuaData> luaData);
  // Quits the scene's logics, hides the entities under its roots, unloads it and falls back to
  // the start scene when it was the active one.
  static void SafeUnloadScene(framework::SceneComponent& scene, const std::string& SceneName,
                              std::any UserData);

  // The switch: the current scene's logics become inactive and its main cameras go off, the
  // next scene's logics become active and its main cameras go on (the last one becomes the scene
  // manager's main camera), the next scene becomes the engine's active scene and ActiveScenePath.
  static void activeSceneChanged(framework::SceneComponent& scene, engine::Scene* current,
                                 engine::Scene* next);

  static void ResetStatics();
};

}  // namespace hearth

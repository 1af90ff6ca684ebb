/*
 * Publishes the scene operations to Lua as extensions of SceneComponent, which is the first
 * parameter of each function. LoadSceneAddLogic, SetActiveScene and Restart are bound directly.
 * The other two go through lambdas, since their C++ parameters are an engine::Scene pointer and a
 * std::any, which are unwrapped here from script-side types.
 */
#include <memory>
#include <optional>
#include <string>

#include "framework/scene/scene_component.h"
#include "host/scenes/scene_extension.h"
#include "host/scenes/scene_lua_data.h"
#include "host/scenes/scenes_lua.h"
#include "lua/class.h"
#include "lua/platform/scene_lua.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

// The engine argument is not needed, because the operations reach the engine through the scene
// component they are called on.
void RegisterSceneExtensionScript(lua::State& state, engine::Engine&) {
  using E = SceneExtension;
  using C = framework::SceneComponent;
  using Data = std::shared_ptr<SceneLuaData>;
  // Each list of parameter names starts with the receiver, so it must have as many entries as the
  // C++ function has parameters, in the same order.
  lua::Class<E>(state, "SceneExtension",
                "Loads scenes with their logic, switches the active scene, restarts and unloads; "
                "the operations are also methods of the scene manager")
      .StaticField("ActiveScenePath", &E::ActiveScenePath,
                   "the asset path of the scene the game treats as active (the start scene's at "
                   "first and after the active scene is unloaded)")
      .Extension<C>("LoadSceneAddLogic", &E::LoadSceneAddLogic, {"scene", "SceneName", "luaData"},
                    "loads the scene additively so it gets a SceneLogic bound to luaData; while "
                    "it is loading already, logs \"场景正在加载中: \" and the name")
      .Extension<C>("SetActiveScene", &E::SetActiveScene, {"scene", "SceneName"},
                    "makes the loaded scene the active one: logics told, main cameras switched")
      .Extension<C>("Restart", &E::Restart, {"scene", "SceneName", "luaData"},
                    "replaces the scene's logic: OnQuit(nil) on the old, OnInit now and OnEnter "
                    "100 ms of scaled time later on the new")
      .Extension<C>(
          "activeSceneChanged",
          [](C& scene, std::optional<lua::platform::ScriptScene> current,
             std::optional<lua::platform::ScriptScene> next) {
            // An absent scene becomes a null pointer, which activeSceneChanged accepts on either
            // side. Without current nothing is switched off first; without next the current scene
            // goes inactive but ActiveScenePath stays.
            E::activeSceneChanged(scene, current ? current->Get() : nullptr,
                                  next ? next->Get() : nullptr);
          },
          {"scene", "current", "next"},
          "the switch itself: current's logics inactive and main cameras off, next's logics "
          "active and main cameras on, next active; 8.5 orthographic size on screens taller "
          "than 2:1")
      .Extension<C>(
          "SafeUnloadScene",
          [](C& scene, const std::string& SceneName, lua::platform::ScriptUserData UserData) {
            // UserData is the lambda's own copy, so its std::any can be moved out.
            E::SafeUnloadScene(scene, SceneName, std::move(UserData.value));
          },
          {"scene", "SceneName", "UserData"},
          "quits the scene's logics with UserData, hides the entities under its roots and "
          "unloads it");
}

}  // namespace hearth

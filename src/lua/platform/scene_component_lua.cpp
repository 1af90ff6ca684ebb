/*
 * Exposes the scene manager to Lua: requesting loads and unloads, asking about their state, and
 * choosing the main camera. LoadScene and UnloadScene only pass the request on; the outcome
 * arrives through events, and userData given with a load can be read back with GetSceneUserData.
 * One class object is passed by reference through two functions, so both add to the same Lua
 * class. Script values cross the border inside ScriptUserData, whose value member is what the
 * component receives.
 */
#include <string>
#include <utility>

#include "engine/camera.h"
#include "framework/scene/scene_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/scene_lua.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth::lua::platform {

namespace {
using framework::SceneComponent;
using SceneText = const std::string&;

// The Lua overloads differ in argument count and, for two arguments, in type: the second is either
// a priority or userData. Each binding is a lambda because LoadScene is itself overloaded in C++,
// so its bare address would be ambiguous. The form with only a priority passes empty user data.
void RegisterSceneLoads(Class<SceneComponent>& c) {
  c.Method(
       "LoadScene", [](SceneComponent& m, SceneText name) { m.LoadScene(name); },
       {"sceneAssetName"}, "loads the scene additively (never the active scene); events follow")
      .Method(
          "LoadScene",
          [](SceneComponent& m, SceneText name, int priority) { m.LoadScene(name, priority, {}); },
          {"sceneAssetName", "priority"}, "the same with a priority (which orders nothing)")
      .Method(
          "LoadScene",
          [](SceneComponent& m, SceneText name, ScriptUserData userData) {
            // The wrapper was taken by value and is not used again, so its content can be moved
            // out instead of copied.
            m.LoadScene(name, std::move(userData.value));
          },
          {"sceneAssetName", "userData"}, "the same, with userData for its events")
      .Method(
          "LoadScene",
          [](SceneComponent& m, SceneText name, int priority, ScriptUserData userData) {
            m.LoadScene(name, priority, std::move(userData.value));
          },
          {"sceneAssetName", "priority", "userData"}, "the same, with a priority and userData")
      .Method(
          "UnloadScene", [](SceneComponent& m, SceneText name) { m.UnloadScene(name); },
          {"sceneAssetName"}, "unloads a loaded scene on a later frame; events follow")
      .Method(
          "UnloadScene",
          [](SceneComponent& m, SceneText name, ScriptUserData userData) {
            m.UnloadScene(name, std::move(userData.value));
          },
          {"sceneAssetName", "userData"}, "the same, with userData for its events");
}

void RegisterSceneQueries(Class<SceneComponent>& c, engine::Engine& engine) {
  // GetSceneName calls a static function and ignores the component, so its answer depends on the
  // name alone and not on what is loaded. The MainCamera property and the SetMainCamera method
  // share one setter, so either may be used.
  c.Method("SceneIsLoaded", &SceneComponent::SceneIsLoaded, {"sceneAssetName"},
           "the scene is loaded")
      .Method("SceneIsLoading", &SceneComponent::SceneIsLoading, {"sceneAssetName"},
              "the scene is loading")
      .Method("SceneIsUnloading", &SceneComponent::SceneIsUnloading, {"sceneAssetName"},
              "the scene is being unloaded")
      .Method("GetLoadedSceneAssetNames", &SceneComponent::GetLoadedSceneAssetNames,
              "the loaded scenes' asset names, in load order")
      .Method("GetLoadingSceneAssetNames", &SceneComponent::GetLoadingSceneAssetNames,
              "the asset names of the scenes loading, in request order")
      .Method("GetUnloadingSceneAssetNames", &SceneComponent::GetUnloadingSceneAssetNames,
              "the asset names of the scenes being unloaded")
      .Method(
          "GetSceneName",
          [](const SceneComponent&, SceneText name) { return SceneComponent::GetSceneName(name); },
          {"sceneAssetName"},
          "\"Assets/.../Forest.scene\" -> \"Forest\"; empty for a name that is not "
          "\"Assets/....scene\"")
      .Method(
          "GetScene",
          [&engine](const SceneComponent& m, SceneText name) {
            // The lambda keeps a reference to the engine, not a copy, so the engine must outlive
            // any Lua call to this method.
            return MakeScriptScene(engine, m.GetScene(name));
          },
          {"sceneAssetName"}, "the loaded scene of that asset, or nil")
      .Method(
          "GetSceneUserData",
          [](const SceneComponent& m, SceneText name) {
            // Wrapped again so that the value returns to Lua through the same type it came in by.
            return ScriptUserData{m.GetSceneUserData(name)};
          },
          {"sceneAssetName"}, "the userData its load was given, or nil")
      .Property("MainCamera", &SceneComponent::MainCamera, &SceneComponent::SetMainCamera,
                "the camera the game treats as its main one, or nil")
      .Method("SetMainCamera", &SceneComponent::SetMainCamera, {"camera"},
              "sets MainCamera (nil clears it)");
}
}  // namespace

void RegisterSceneComponent(State& state, engine::Engine& engine) {
  Class<SceneComponent> c(state, "SceneComponent",
                          "The scene manager: scenes loaded additively from scene assets with "
                          "the assets their objects name, their unloads, and the main camera");
  // The base is declared on the named object before it is lent to the two functions that add the
  // members.
  c.Base<framework::FrameworkComponent>();
  RegisterSceneLoads(c);
  RegisterSceneQueries(c, engine);
}

}  // namespace hearth::lua::platform

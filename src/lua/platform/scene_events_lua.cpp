/*
 * Registers Lua classes for the arguments of the scene manager's load and unload events, all
 * through the ReadOnlyEventArgsClass template, which is how scripts learn what became of a
 * requested load or unload.
 */
#include "framework/scene/scene_events.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

// Each string repeats the C++ type's name and is what scripts see, so renaming a type does not
// rename its Lua class. A load has progress and dependency events besides its two outcomes, an
// unload only the outcomes.
void RegisterSceneEventArgs(State& state, engine::Engine&) {
  ReadOnlyEventArgsClass<framework::LoadSceneSuccessEventArgs>(state, "LoadSceneSuccessEventArgs",
                                                               "A scene is loaded");
  ReadOnlyEventArgsClass<framework::LoadSceneFailureEventArgs>(
      state, "LoadSceneFailureEventArgs", "A scene could not be loaded; nothing of it stays");
  ReadOnlyEventArgsClass<framework::LoadSceneUpdateEventArgs>(
      state, "LoadSceneUpdateEventArgs", "A scene load made progress (0 to 1)");
  ReadOnlyEventArgsClass<framework::LoadSceneDependencyAssetEventArgs>(
      state, "LoadSceneDependencyAssetEventArgs",
      "A scene load has one more of the assets its objects name");
  ReadOnlyEventArgsClass<framework::UnloadSceneSuccessEventArgs>(
      state, "UnloadSceneSuccessEventArgs", "A scene is unloaded and its assets given back");
  ReadOnlyEventArgsClass<framework::UnloadSceneFailureEventArgs>(
      state, "UnloadSceneFailureEventArgs", "A scene could not be unloaded (it is not loaded)");
}

}  // namespace hearth::lua::platform

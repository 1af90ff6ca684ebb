#pragma once
// The scenes as the scripts see them: SceneLuaData, SceneLoadEvent, SceneLogic, SceneExtension
// (whose operations are also methods of the scene manager) and SceneLoadEventRegister. Each class
// is registered by the function in the *_lua.cpp beside it.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterScenesScriptApi(lua::State& state, engine::Engine& engine);

void RegisterSceneLuaDataScript(lua::State& state, engine::Engine& engine);
void RegisterSceneLoadEventScript(lua::State& state, engine::Engine& engine);
void RegisterSceneLogicScript(lua::State& state, engine::Engine& engine);
void RegisterSceneExtensionScript(lua::State& state, engine::Engine& engine);
void RegisterSceneLoadEventRegisterScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

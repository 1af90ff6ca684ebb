#pragma once
// The whole script interface of one Lua state: the engine and framework classes, then every host
// class, each registered by the function in the *_lua.cpp beside it. Registered names and
// descriptions feed lua::State::Describe, from which docs/scripting.md is generated.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers everything a script can reach; `engine` is the engine whose screen, time and
// components the bindings use, and must outlive the state.
void RegisterScriptApi(lua::State& state, engine::Engine& engine);

// One per exposed host class (src/host/<sub>/<class>_lua.cpp).
void RegisterClientAppScript(lua::State& state, engine::Engine& engine);
void RegisterAssetUtilityScript(lua::State& state, engine::Engine& engine);
void RegisterLuaEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterLuaInitCompleteEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterLuaInitProgressEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterLuaLoadScriptsCompleteEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterLuaLoadScriptsAllCompleteEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterPreLoadCompleteEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterPreLoadAllCompleteEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterQualityChangeEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterOpenUIFormStartEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterGetOrCreateWindowEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterCloseUIFormEventArgsScript(lua::State& state, engine::Engine& engine);
void RegisterProcedureBaseScript(lua::State& state, engine::Engine& engine);
void RegisterProcedureLuaScript(lua::State& state, engine::Engine& engine);
void RegisterProcedurePCLuaScript(lua::State& state, engine::Engine& engine);
void RegisterLuaComponentScript(lua::State& state, engine::Engine& engine);
void RegisterCryptUtilityScript(lua::State& state, engine::Engine& engine);
void RegisterTimerHelperScript(lua::State& state, engine::Engine& engine);
void RegisterTimerComponentScript(lua::State& state, engine::Engine& engine);
void RegisterMathUtilltyScript(lua::State& state, engine::Engine& engine);
void RegisterColorUtilityScript(lua::State& state, engine::Engine& engine);
void RegisterYieldHelperScript(lua::State& state, engine::Engine& engine);
void RegisterEngineExtensionScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

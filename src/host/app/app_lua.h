#pragma once
// The application's script interface, one function per exposed class (host/app/<class>_lua.cpp).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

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

}  // namespace hearth

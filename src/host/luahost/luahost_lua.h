#pragma once
// The Lua host's script interface, one function per exposed class.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterLuaComponentScript(lua::State& state, engine::Engine& engine);
void RegisterCryptUtilityScript(lua::State& state, engine::Engine& engine);
// LuaEventArgs and the scripts' initialisation and loading reports (lua_events_lua.cpp).
void RegisterLuaEventArgsScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

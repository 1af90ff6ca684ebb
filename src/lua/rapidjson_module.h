#pragma once
// The built-in module "rapidjson": decode, encode (options pretty, sort_keys), null, object(),
// array(). After OpenRapidJson(state), scripts can `require("rapidjson")`.
#include "lua/lua_api.h"

namespace hearth::lua {

class State;

// Registers the module in package.preload.
void OpenRapidJson(State& state);
// The module's opener (lua_CFunction), for states not made by this layer.
int OpenRapidJsonModule(lua_State* L);

}  // namespace hearth::lua

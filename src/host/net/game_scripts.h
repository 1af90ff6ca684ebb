#pragma once
// The Lua state whose globals the network layer calls ("NetMsg", "SendHeartBeat"): the one of
// ClientApp.Lua, or null while there is none.
#include "lua/state.h"

namespace hearth {

const lua::State* GameScripts();

}  // namespace hearth

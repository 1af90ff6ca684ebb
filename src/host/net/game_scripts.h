#pragma once
// The Lua state whose globals the network layer calls ("NetMsg", "SendHeartBeat"): the one of
// ClientApp.Lua, or null while there is none.
#include <utility>

#include "engine/log.h"
#include "lua/function.h"
#include "lua/script_errors.h"
#include "lua/state.h"

namespace hearth {

const lua::State* GameScripts();

// Calls the game's "NetMsg". Its error is the game's: reported once with its traceback as
// "global NetMsg", and the packets after it are delivered as usual.
template <class Signature, class... A>
void CallNetMsg(lua::Function<Signature>& netMsg, A&&... args) {
  try {
    netMsg(std::forward<A>(args)...);
  } catch (const lua::Error& e) {
    lua::ReportScriptError(netMsg.ref(), engine::CurrentLogger(), "global NetMsg", e);
  }
}

}  // namespace hearth

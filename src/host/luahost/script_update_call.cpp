/*
 * Passes the two frame times to a referenced Lua function, skipping references with nothing to
 * call.
 */
#include "host/luahost/script_update_call.h"

#include "lua/stack.h"

namespace hearth {

void CallScriptUpdate(const lua::Ref& callback, float elapseSeconds, float realElapseSeconds) {
  if (callback.state() == nullptr || callback.id() == LUA_NOREF) return;
  callback.Call(elapseSeconds, realElapseSeconds);
}

}  // namespace hearth

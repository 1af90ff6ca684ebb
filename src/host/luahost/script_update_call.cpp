#include "host/luahost/script_update_call.h"

#include "lua/call.h"
#include "lua/error.h"
#include "lua/lua_api.h"

namespace hearth {

namespace {
// The handler, the function and its two arguments.
constexpr int kUpdateSlots = 4;

[[noreturn]] void ThrowUpdateError(lua_State* L, int status, int top) {
  try {
    lua::detail::ThrowCallError(L, status);
  } catch (const lua::Error& e) {
    lua_settop(L, top);
    throw ScriptCallbackError(e.Describe());
  }
}
}  // namespace

void CallScriptUpdate(const lua::Ref& callback, float elapseSeconds, float realElapseSeconds) {
  lua_State* L = callback.state();
  if (L == nullptr || callback.id() == LUA_NOREF) return;
  const int top = lua_gettop(L);
  if (!lua_checkstack(L, kUpdateSlots)) lua::detail::ThrowStackOverflow();
  lua_pushcfunction(L, &lua::detail::MessageHandler);
  lua_rawgeti(L, LUA_REGISTRYINDEX, callback.id());
  lua_pushnumber(L, elapseSeconds);
  lua_pushnumber(L, realElapseSeconds);
  const int status = lua_pcall(L, 2, 0, top + 1);
  if (status != LUA_OK) ThrowUpdateError(L, status, top);
  lua_settop(L, top);
}

}  // namespace hearth

#include "lua/call.h"

#include <string>

#include "lua/error.h"

namespace hearth::lua::detail {

namespace {
// Registry slot where the message handler leaves the traceback of the last error.
char traceback_key;

// Error texts scripts see, in Lua's own wording; part of the script interface. They are formatted
// by lua_pushfstring on the Lua stack, where a longjmp may cross the formatting.
constexpr const char* kErrorObject = "(error object is a %s value)";
constexpr const char* kBadResultType = "bad result #%d (%s expected, got %s)";
constexpr const char* kBadResult = "bad result #%d (%s)";
constexpr const char* kBadValueType = "bad value (%s expected, got %s)";
constexpr const char* kBadValue = "bad value (%s)";

std::string ErrorMessage(lua_State* L, int status) {
  if (status == LUA_ERRMEM) return "not enough memory";
  size_t length = 0;
  // Only strings and numbers: a __tostring here would run outside any protected call.
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    const char* text = lua_tolstring(L, -1, &length);
    return std::string(text, length);
  }
  const char* text = lua_pushfstring(L, kErrorObject, luaL_typename(L, -1));
  std::string message = text;
  lua_pop(L, 1);
  return message;
}

std::string TakeTraceback(lua_State* L) {
  std::string traceback;
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &traceback_key) == LUA_TSTRING) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    traceback.assign(text, length);
  }
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &traceback_key);
  return traceback;
}

}  // namespace

const char* TypeNameOf(lua_State* L, int index) {
  const int field = luaL_getmetafield(L, index, "__name");
  if (field == LUA_TSTRING) {
    const char* name = lua_tostring(L, -1);
    lua_pop(L, 1);  // the metatable keeps the string alive
    return name;
  }
  if (field != LUA_TNIL) lua_pop(L, 1);
  if (lua_type(L, index) == LUA_TNONE) return "no value";
  return luaL_typename(L, index);
}

int MessageHandler(lua_State* L) {
  luaL_traceback(L, L, nullptr, 1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &traceback_key);
  return 1;
}

void PushReservedHandler(lua_State* L) {
  if (!lua_checkstack(L, kHandlerHeadroom + 1)) ThrowStackOverflow();
  lua_pushcfunction(L, &MessageHandler);
}

void ThrowStackOverflow() {
  throw Error("Lua stack overflow");
}

void ThrowCallError(lua_State* L, int status) {
  std::string message = ErrorMessage(L, status);
  std::string traceback = TakeTraceback(L);
  throw Error(message, std::move(traceback));
}

void ThrowCallErrorAndPop(lua_State* L, int status) {
  std::string message = ErrorMessage(L, status);
  std::string traceback = TakeTraceback(L);
  lua_pop(L, 1);
  throw Error(message, std::move(traceback));
}

void ThrowResultError(lua_State* L, int result_index, int stack_index, const char* expected,
                      bool type_error) {
  const char* text = nullptr;
  if (result_index == 0) {
    text = type_error ? lua_pushfstring(L, kBadValueType, expected, TypeNameOf(L, stack_index))
                      : lua_pushfstring(L, kBadValue, expected);
  } else {
    text = type_error ? lua_pushfstring(L, kBadResultType, result_index, expected,
                                        TypeNameOf(L, stack_index))
                      : lua_pushfstring(L, kBadResult, result_index, expected);
  }
  std::string message = text;
  lua_pop(L, 1);
  throw Error(message);
}

}  // namespace hearth::lua::detail

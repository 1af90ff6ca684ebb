#pragma once
// The steps of a protected call from C++ into Lua, shared by Ref, Function, Table, State and
// TableAdapter: a message handler that records the traceback, the call, and typed results.
#include <tuple>
#include <type_traits>
#include <vector>

#include "lua/fwd.h"
#include "lua/lua_api.h"
#include "lua/stack_guard.h"

namespace hearth::lua::detail {

// Records luaL_traceback for the error being raised and leaves the error value as it is.
int MessageHandler(lua_State* L);
[[noreturn]] void ThrowStackOverflow();
// The type of a stack value as Lua's messages name it (__name, "no value", or the type).
const char* TypeNameOf(lua_State* L, int index);
// Turns a failed lua_pcall into Error (message from the error value, the recorded traceback).
[[noreturn]] void ThrowCallError(lua_State* L, int status);
// Turns a result that does not convert into Error ("bad result #n (...)"; "bad value (...)"
// for result_index 0).
[[noreturn]] void ThrowResultError(lua_State* L, int result_index, int stack_index,
                                   const char* expected, bool type_error);

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class R>
constexpr int ResultCountOf() {
  if constexpr (std::is_void_v<R>) {
    return 0;
  } else if constexpr (IsTuple<R>::value) {
    return static_cast<int>(std::tuple_size_v<R>);
  } else if constexpr (std::is_same_v<R, std::vector<Value>>) {
    return LUA_MULTRET;
  } else {
    return 1;
  }
}
template <class R>
constexpr int kResultCount = ResultCountOf<R>();

// Makes room for the handler, the function and `nargs` arguments, then pushes the handler.
inline void PrepareCall(lua_State* L, int nargs) {
  if (!lua_checkstack(L, nargs + 3)) ThrowStackOverflow();
  lua_pushcfunction(L, &MessageHandler);
}

// Calls the function above `nargs` arguments with the handler at `base` + 1.
inline void ProtectedCall(lua_State* L, int nargs, int nresults, int base) {
  const int status = lua_pcall(L, nargs, nresults, base + 1);
  if (status != LUA_OK) ThrowCallError(L, status);
}

// Pushes a C++ value as a call argument (defined with the conversions in lua/stack.h).
template <class A>
void PushArgument(lua_State* L, A&& value);

// Reads the results that start at stack index `first` as R (defined in lua/stack.h).
template <class R>
R TakeResults(lua_State* L, int first);

// Reads the value at `index` as T; throws Error "bad value (...)" (defined in lua/stack.h).
template <class T>
T TakeValue(lua_State* L, int index);

}  // namespace hearth::lua::detail

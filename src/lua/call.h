#pragma once
// The steps of a protected call from C++ into Lua, shared by Ref, Function, Table, State and
// TableAdapter: a message handler that records the traceback, the call, and typed results.
#include <cstddef>
#include <string>
#include <string_view>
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

// The message handler stays on the stack where calls are made one after another: the main
// thread's stack holds it below everything else for the state's whole life (State puts it
// there), and a CallScope keeps one for its run. A call that finds it on the top of the current
// frame, as every call from the host's top level does, uses it in place: nothing to push before
// the call and nothing to pop after it. Wherever it is left on the top, this many free slots are
// reserved above it, so a call with fewer arguments needs no stack check either.
inline constexpr int kHandlerHeadroom = 8;

// Checks the stack for kHandlerHeadroom slots above the handler and pushes it.
void PushReservedHandler(lua_State* L);

// Whether the top value of L's current frame is the message handler. In a frame with no values
// index -1 falls on the frame's own function (a C function called with no arguments), which is
// never the handler where host code runs; Lua's optional API checks, off in Debian's build,
// would reject that index.
inline bool HandlerOnTop(lua_State* L) {
  return lua_tocfunction(L, -1) == &MessageHandler;
}

// Makes room for the handler, the function and `nargs` arguments, then pushes the handler.
inline void PrepareCall(lua_State* L, int nargs) {
  if (!lua_checkstack(L, nargs + 3)) ThrowStackOverflow();
  lua_pushcfunction(L, &MessageHandler);
}

// Where a call prepared above stack top `top` has its handler and its function (then the
// results).
struct CallSlots {
  int handler;
  int function;
};

// Uses the handler on the top when there is one, or pushes one, with room for the function,
// `nargs` arguments and a spare slot.
inline CallSlots PrepareCall(lua_State* L, int nargs, int top) {
  if (HandlerOnTop(L)) {
    if (nargs + 2 > kHandlerHeadroom && !lua_checkstack(L, nargs + 2)) ThrowStackOverflow();
    return {top, top + 1};
  }
  PrepareCall(L, nargs);
  return {top + 1, top + 2};
}

// Calls the function above `nargs` arguments with the handler at `handler`.
inline void ProtectedCall(lua_State* L, int nargs, int nresults, int handler) {
  const int status = lua_pcall(L, nargs, nresults, handler);
  if (status != LUA_OK) ThrowCallError(L, status);
}

// ThrowCallError, popping the error value first.
[[noreturn]] void ThrowCallErrorAndPop(lua_State* L, int status);

// Argument types whose push cannot throw.
template <class T>
struct PushesWithoutThrowing
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                         std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*> ||
                         std::is_same_v<T, char*> || std::is_same_v<T, Ref> ||
                         std::is_same_v<T, Table> || std::is_same_v<T, Value>> {};
template <class Sig>
struct PushesWithoutThrowing<Function<Sig>> : std::true_type {};

// A call that returns nothing, with few arguments that cannot fail to push: with the handler on
// the top it leaves the stack as it found it, after success or error, without reading the top.
template <class R, class... A>
constexpr bool kLeanCall = std::is_void_v<R> &&
                           (static_cast<int>(sizeof...(A)) + 1 <= kHandlerHeadroom) &&
                           (PushesWithoutThrowing<std::remove_cvref_t<A>>::value && ...);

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

#pragma once
// User data kept in a std::any as the UI forms hand it to scripts and take it from them (open and
// close user data, their events' UserData); how C++ values in it are pushed is lua/any_pusher.h.
#include <any>

#include "lua/any_pusher.h"
#include "lua/stack.h"

namespace hearth::lua::platform {

using ::hearth::lua::AnyPusher;
using ::hearth::lua::RegisterAnyPusher;

// Pushes exactly one value: the registered pusher's, the plain conversion, or nil.
inline void PushAny(lua_State* L, const std::any& value) {
  Stack<std::any>::Push(L, value);
}

// A std::any as the bindings hand it to scripts (through PushAny) and take it from them: a
// lua::Value, or an empty any for nil. Not optional in a parameter list, so that overloads
// without user data win when a script leaves it out.
struct ScriptUserData {
  std::any value;
};

}  // namespace hearth::lua::platform

namespace hearth::lua {

template <>
struct Stack<platform::ScriptUserData> {
  static void Push(lua_State* L, const platform::ScriptUserData& value) {
    platform::PushAny(L, value.value);
  }
  static platform::ScriptUserData Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return {};
    return {std::any(Value::FromStack(L, index))};
  }
  static int Score(lua_State*, int) { return kConvertible; }
  static const char* Name(detail::Registry&) { return "any"; }
};

}  // namespace hearth::lua

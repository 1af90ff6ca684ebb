#pragma once
// How a C++ value kept in a std::any reaches the scripts. Script values (lua::Value) and plain
// values (numbers, strings, bytes) go as they are; any other type needs a pusher, registered once
// by the layer that owns the type (main thread, before scripts run):
//
//   lua::RegisterAnyPusher<std::shared_ptr<UILuaData>>();   // through Stack<T>
//   lua::RegisterAnyPusher<Money>([](lua_State* L, const Money& m) { ... });
//
// An any that nobody can push arrives as nil.
#include <any>
#include <functional>
#include <typeindex>
#include <utility>

#include "lua/stack.h"

namespace hearth::lua {

// Pushes exactly one value for an any that holds the pusher's type.
using AnyPusher = std::function<void(lua_State* L, const std::any& value)>;

// Replaces the pusher of values of that type.
void RegisterAnyPusher(std::type_index type, AnyPusher pusher);

// T pushed through its Stack<T> conversion.
template <class T>
void RegisterAnyPusher() {
  RegisterAnyPusher(typeid(T), [](lua_State* L, const std::any& value) {
    detail::PushArgument(L, *std::any_cast<T>(&value));
  });
}

// T pushed by a function of your own, which must push exactly one value.
template <class T>
void RegisterAnyPusher(std::function<void(lua_State* L, const T& value)> push) {
  RegisterAnyPusher(typeid(T), [push = std::move(push)](lua_State* L, const std::any& value) {
    push(L, *std::any_cast<T>(&value));
  });
}

namespace detail {
// The registered pusher's value; false (nothing pushed) when the type has none.
bool PushRegisteredAny(lua_State* L, const std::any& value);
}  // namespace detail

}  // namespace hearth::lua

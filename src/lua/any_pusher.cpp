/*
 * Keeps one process-wide table from C++ type to pusher and looks up the type held by an any.
 */
#include "lua/any_pusher.h"

#include <unordered_map>

namespace hearth::lua {

namespace {
// Created on first use, so registration also works during static initialisation.
std::unordered_map<std::type_index, AnyPusher>& Pushers() {
  static std::unordered_map<std::type_index, AnyPusher> pushers;
  return pushers;
}
}  // namespace

void RegisterAnyPusher(std::type_index type, AnyPusher pusher) {
  Pushers()[type] = std::move(pusher);
}

namespace detail {
bool PushRegisteredAny(lua_State* L, const std::any& value) {
  const auto& pushers = Pushers();
  const auto it = pushers.find(std::type_index(value.type()));
  if (it == pushers.end()) return false;
  it->second(L, value);
  return true;
}
}  // namespace detail

}  // namespace hearth::lua

/*
 * Unwraps the record in two tries, a direct shared pointer first and then a Lua value, checking
 * for nil and type before converting, so other data gives null.
 */
#include "host/scenes/scene_lua_data.h"

#include "lua/stack.h"

namespace hearth {

std::shared_ptr<SceneLuaData> SceneLuaData::From(const std::any& userData) {
  if (const auto* shared = std::any_cast<std::shared_ptr<SceneLuaData>>(&userData)) {
    return *shared;
  }
  const auto* value = std::any_cast<lua::Value>(&userData);
  if (value == nullptr || value->IsNil() || !value->Is<std::shared_ptr<SceneLuaData>>()) {
    return nullptr;
  }
  return value->As<std::shared_ptr<SceneLuaData>>();
}

}  // namespace hearth

/*
 * Recovers the callback record from a load's user data.
 */
#include "host/scenes/scene_load_event.h"

#include "lua/stack.h"

namespace hearth {

std::shared_ptr<SceneLoadEvent> SceneLoadEvent::From(const std::any& userData) {
  if (const auto* shared = std::any_cast<std::shared_ptr<SceneLoadEvent>>(&userData)) {
    return *shared;
  }
  const auto* value = std::any_cast<lua::Value>(&userData);
  // Any other content, such as the SceneLuaData of a load with logic, yields null, which callers
  // take as no callbacks.
  if (value == nullptr || value->IsNil() || !value->Is<std::shared_ptr<SceneLoadEvent>>()) {
    return nullptr;
  }
  return value->As<std::shared_ptr<SceneLoadEvent>>();
}

}  // namespace hearth

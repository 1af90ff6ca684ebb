#pragma once
// How scripts name engine and framework objects: whether an object is of a script class given by
// name (GetComponent("Camera")), and pushing an object as the most derived class registered for
// it, so a component found by name arrives as a Camera rather than as a Component.
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/scene_object.h"
#include "lua/stack.h"

namespace hearth::lua::platform {

// An engine object that reaches Lua as its most derived registered class; nil when null.
struct MostDerived {
  engine::Object* object = nullptr;
};

// Whether `object` is of the script class `type_name` or derives from it.
bool IsOfType(detail::Registry& registry, const engine::Object& object, std::string_view type_name);

// The object's first live component of that script class, or null.
engine::Component* FindComponent(detail::Registry& registry, const engine::SceneObject& object,
                                 std::string_view type_name);
std::vector<MostDerived> FindComponents(detail::Registry& registry,
                                        const engine::SceneObject& object,
                                        std::string_view type_name);
// Depth-first over the object and its descendants (active ones only unless asked).
engine::Component* FindComponentInChildren(detail::Registry& registry,
                                           const engine::SceneObject& object,
                                           std::string_view type_name, bool include_inactive);

void PushMostDerived(lua_State* L, engine::Object* object);

}  // namespace hearth::lua::platform

namespace hearth::lua {

template <>
struct Stack<platform::MostDerived> {
  static void Push(lua_State* L, const platform::MostDerived& value) {
    platform::PushMostDerived(L, value.object);
  }
  static const char* Name(detail::Registry& registry) {
    return registry.Info<engine::Object>().name.c_str();
  }
};

}  // namespace hearth::lua

#include <string>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "lua/class.h"
#include "lua/platform/object_types.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Behaviour;
using engine::Component;

void RegisterComponent(State& state) {
  Class<Component>(state, "Component", "A part of a scene object, owned by it")
      .Base<engine::Object>()
      .Property("sceneObject", &Component::scene_object, "the scene object it belongs to")
      .Property("transform", &Component::transform, "its scene object's transform")
      .Property(
          "name", &Component::name,
          [](Component& c, std::string name) { c.scene_object().set_name(std::move(name)); },
          "its scene object's name (setting it renames the scene object)")
      .Property(
          "tag", [](const Component& c) { return c.scene_object().tag(); },
          "its scene object's tag")
      .Method(
          "CompareTag",
          [](const Component& c, std::string_view tag) { return c.scene_object().CompareTag(tag); },
          "whether its scene object's tag is this one")
      .Method(
          "GetComponent",
          [&state](const Component& c, const std::string& type) {
            return MostDerived{FindComponent(state.registry(), c.scene_object(), type)};
          },
          {"typeName"}, "the first component of that class on its scene object");
}

void RegisterBehaviour(State& state) {
  Class<Behaviour>(state, "Behaviour", "A component the engine drives every frame while enabled")
      .Base<Component>()
      .Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled,
                "whether it takes part in the frame")
      .Property("isActiveAndEnabled", &Behaviour::is_active_and_enabled,
                "enabled and its scene object active in the hierarchy");
}
}  // namespace

void RegisterComponents(State& state, engine::Engine&) {
  RegisterComponent(state);
  RegisterBehaviour(state);
}

}  // namespace hearth::lua::platform

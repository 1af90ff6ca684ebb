/*
 * Registers the SceneObject class for scripts: creating and finding objects, their basic
 * properties, component lookup and messages. Plain properties bind straight to the engine's
 * members, while calls with optional arguments go through lambdas that fill in the missing values.
 * Component lookups use the state's class registry, whereas AddComponent asks the engine's
 * component factories, so a name known to one need not be known to the other. The lambdas hold
 * references to the state or the engine, and both must outlive the registered functions.
 */
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "lua/class.h"
#include "lua/platform/object_types.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::SceneObject;

constexpr const char* kNewObjectName = "New SceneObject";

// The factories are reached through the object's own engine, so the function needs no capture and
// can be bound directly. An unknown name only logs a warning and returns an empty result, so the
// script goes on running.
MostDerived AddComponentByName(SceneObject& object, const std::string& type_name) {
  const engine::ComponentFactory::Type* type = object.engine().factories().Find(type_name);
  if (type == nullptr) {
    object.engine().log().Warning("AddComponent: no component type named {}", type_name);
    return {};
  }
  // create gives back a reference, so there is no null case to handle on this path.
  return {&type->create(object)};
}
}  // namespace

void RegisterSceneObject(State& state, engine::Engine& engine) {
  Class<SceneObject>(state, "SceneObject",
                     "A node of the scene: name, tag, layer, activity, a transform and components")
      .Base<engine::Object>()
      .Constructor(
          [&engine](std::optional<std::string> name) {
            // Without a name the object is called "New SceneObject"; a name given by the script is
            // passed on unchanged.
            return &engine.CreateObject(name.value_or(kNewObjectName));
          },
          "a new root object of the active scene, named as given")
      .Static(
          "Find", [&engine](const std::string& name) { return engine.Find(name); },
          "the first active object with this name, or by \"root/child\" path; nil if none")
      .Property("name", &SceneObject::name, &SceneObject::set_name,
                "the name, shared by its components")
      .Property("tag", &SceneObject::tag, &SceneObject::set_tag,
                "the tag (\"Untagged\" by default)")
      .Property("layer", &SceneObject::layer, &SceneObject::set_layer, "the layer number, 0 to 31")
      .Property("activeSelf", &SceneObject::activeSelf, "its own active flag")
      .Property("activeInHierarchy", &SceneObject::activeInHierarchy,
                "active itself and all its parents")
      .Method("SetActive", &SceneObject::SetActive, "sets its own active flag")
      .Property("transform", &SceneObject::transform, "its transform")
      .Method("CompareTag", &SceneObject::CompareTag, "whether its tag is this one")
      .Method(
          "GetComponent",
          [&state](const SceneObject& o, const std::string& type) {
            // The single result is wrapped in MostDerived, as AddComponent's is; GetComponents
            // passes its list on as returned.
            return MostDerived{FindComponent(state.registry(), o, type)};
          },
          {"typeName"}, "its first component of that class, or nil")
      .Method(
          "GetComponents",
          [&state](const SceneObject& o, const std::string& type) {
            return FindComponents(state.registry(), o, type);
          },
          {"typeName"}, "all its components of that class, as an array")
      .Method(
          "GetComponentInChildren",
          [&state](const SceneObject& o, const std::string& type, std::optional<bool> inactive) {
            // Leaving out includeInactive counts as false, so a script has to ask for inactive
            // objects explicitly.
            return MostDerived{
                FindComponentInChildren(state.registry(), o, type, inactive.value_or(false))};
          },
          {"typeName", "includeInactive"}, "depth-first over it and its descendants")
      .Method("AddComponent", &AddComponentByName, {"typeName"},
              "a new component of a registered type; nil (and a warning) for an unknown name")
      .Method(
          "SendMessage",
          [](SceneObject& o, const std::string& method, std::optional<std::string> argument) {
            return o.SendMessage(method, argument.value_or(""));
          },
          {"method", "argument"}, "calls that receiver on its behaviours; false if none took it");
}

}  // namespace hearth::lua::platform

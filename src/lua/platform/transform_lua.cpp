#include <optional>

#include "engine/transform.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

const Vector3 kWorldUp{0, 1, 0};

void Rotate(Transform& t, const Vector3& degrees) {
  t.set_localRotation(t.localRotation() * engine::QuaternionFromEuler(degrees));
}

void RegisterHierarchy(Class<Transform>& cls) {
  cls.Property(
         "parent", &Transform::parent, [](Transform& t, Transform* parent) { t.SetParent(parent); },
         "the parent transform, nil for a root; setting it keeps the world placement")
      .Method(
          "SetParent",
          [](Transform& t, Transform* parent, std::optional<bool> world_position_stays) {
            t.SetParent(parent, world_position_stays.value_or(true));
          },
          {"parent", "worldPositionStays = true"}, "a parent below itself is refused")
      .Property("childCount", &Transform::child_count, "the number of direct children")
      .Method("GetChild", &Transform::GetChild, {"index"}, "the child at 0-based index, or nil")
      .Method("Find", &Transform::Find, {"name"},
              "a child or descendant by name or path (\"a/b/c\"), or nil")
      .Method("IsChildOf", &Transform::IsChildOf, "whether it is that transform or below it")
      .Property("root", &Transform::root, "the topmost transform above it (itself for a root)")
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex,
              "its 0-based place among its siblings")
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex, "moves it to that place")
      .Method(
          "SetAsFirstSibling", [](Transform& t) { t.SetSiblingIndex(0); },
          "moves it to the first place among its siblings")
      .Method(
          "SetAsLastSibling",
          [](Transform& t) {
            const Transform* parent = t.parent();
            if (parent != nullptr) t.SetSiblingIndex(parent->child_count() - 1);
          },
          "moves it to the last place among its siblings");
}

void RegisterPlacement(Class<Transform>& cls) {
  cls.Property("position", &Transform::position, &Transform::set_position, "world position")
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition,
                "position in the parent's space")
      .Property("rotation", &Transform::rotation, &Transform::set_rotation, "world rotation")
      .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation,
                "rotation in the parent's space")
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles,
                "world rotation as Euler angles in degrees")
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles,
                "local rotation as Euler angles in degrees")
      .Property("localScale", &Transform::localScale, &Transform::set_localScale,
                "scale in the parent's space")
      .Property("lossyScale", &Transform::lossyScale,
                "the world scale (approximate under rotation)")
      .Property("forward", &Transform::forward, "its +z axis in world space")
      .Property("right", &Transform::right, "its +x axis in world space")
      .Property("up", &Transform::up, "its +y axis in world space");
}

void RegisterMotion(Class<Transform>& cls) {
  cls.Method("TransformPoint", &Transform::TransformPoint, "a local point in world space")
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint,
              "a world point in local space")
      .Method("Translate", &Transform::Translate, {"delta"}, "moves the local position")
      .Method(
          "Translate",
          [](Transform& t, float x, float y, float z) {
            t.Translate({x, y, z});
          },
          {"x", "y", "z"}, "moves the local position")
      .Method("Rotate", &Rotate, {"eulerAngles"}, "turns it about its own axes, in degrees")
      .Method(
          "Rotate",
          [](Transform& t, float x, float y, float z) {
            Rotate(t, {x, y, z});
          },
          {"x", "y", "z"}, "turns it about its own axes, in degrees")
      .Method(
          "LookAt",
          [](Transform& t, const Vector3& target, std::optional<Vector3> up) {
            t.LookAt(target, up.value_or(kWorldUp));
          },
          {"point", "worldUp"}, "turns its forward towards the point")
      .Method(
          "LookAt",
          [](Transform& t, const Transform& target, std::optional<Vector3> up) {
            t.LookAt(target.position(), up.value_or(kWorldUp));
          },
          {"transform", "worldUp"}, "turns its forward towards that transform");
}
}  // namespace

void RegisterTransform(State& state, engine::Engine&) {
  Class<Transform> cls(state, "Transform",
                       "Placement of a scene object in its parent's space, and the object tree");
  cls.Base<engine::Component>();
  RegisterHierarchy(cls);
  RegisterPlacement(cls);
  RegisterMotion(cls);
}

}  // namespace hearth::lua::platform

#pragma once
// Colliders: a box, sphere or capsule on a scene object, placed and sized by its transform (world
// position, rotation and lossy scale) and kept in the engine's collision world (physics.h).
// A trigger reports the colliders that start and stop touching it; any collider stops rays.
#include <cstdint>

#include "engine/component.h"
#include "engine/types.h"

namespace hearth::engine {

class Physics;

class Collider : public Component {
 public:
  enum class Kind { Box, Sphere, Capsule };
  ~Collider() override;

  bool isTrigger() const { return is_trigger_; }
  void set_isTrigger(bool trigger);
  // A disabled collider leaves the collision world at the next physics step (or query).
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // The shape's centre in the object's local space.
  Vector3 center() const { return center_; }
  void set_center(Vector3 center);

  bool is_active_and_enabled() const override;
  Kind kind() const { return kind_; }
  struct Body;  // the collision world's record of it, opaque outside physics.cpp

 protected:
  Collider(SceneObject& owner, Kind kind);
  // A size field changed: the collision shape is rebuilt at the next sync.
  void ShapeChanged();

 private:
  friend class Physics;
  Kind kind_;
  bool is_trigger_ = false;
  bool enabled_ = true;
  Vector3 center_{0};
  Body* body_ = nullptr;  // owned by the engine's Physics
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(SceneObject& owner) : Collider(owner, Kind::Box) {}
  // Edge lengths in the object's local space.
  Vector3 size() const { return size_; }
  void set_size(Vector3 size);

 private:
  Vector3 size_{1};
};

class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(SceneObject& owner) : Collider(owner, Kind::Sphere) {}
  // Scaled by the largest axis of the lossy scale.
  float radius() const { return radius_; }
  void set_radius(float radius);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  explicit CapsuleCollider(SceneObject& owner) : Collider(owner, Kind::Capsule) {}
  float radius() const { return radius_; }
  void set_radius(float radius);
  // End to end, caps included; never less than twice the radius once scaled.
  float height() const { return height_; }
  void set_height(float height);
  // The long axis: 0 x, 1 y, 2 z (other values are clamped into that range).
  int direction() const { return direction_; }
  void set_direction(int direction);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace hearth::engine

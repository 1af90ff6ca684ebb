/*
 * Registers each collider with the engine's physics for its lifetime and reports changes to it.
 * Setters only store the value and mark the collider; the shape and its place in the world follow
 * at the next sync.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace hearth::engine {

Collider::Collider(SceneObject& owner, Kind kind) : Component(owner), kind_(kind) {
  // Runs before the derived class's size fields are initialised, so Add must not read them.
  engine().physics().Add(*this);
}

Collider::~Collider() {
  engine().physics().Remove(*this);
}

void Collider::set_isTrigger(bool trigger) {
  if (is_trigger_ == trigger) return;
  is_trigger_ = trigger;
  engine().physics().MarkChanged(*this);
}

void Collider::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().physics().MarkChanged(*this);
}

void Collider::set_center(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

bool Collider::is_active_and_enabled() const {
  return enabled_ && Component::is_active_and_enabled();
}

void Collider::ShapeChanged() {
  engine().physics().MarkChanged(*this);
}

void BoxCollider::set_size(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::set_radius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::set_radius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::set_height(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::set_direction(int direction) {
  // A direction of 5 becomes 2; Physics uses the value to index the scale's axes.
  direction_ = std::clamp(direction, 0, 2);
  ShapeChanged();
}

}  // namespace hearth::engine

/*
 * Maintains the tree of transforms and derives world placement from local position, rotation and
 * scale. World values are computed on each call by walking up the parents, and the world setters
 * convert back through the parent before storing. SetParent relinks a node and also keeps the
 * scene's root list, the subtree's scene pointers and its activity in line with the new place.
 * Stamps come from one process-wide counter.
 */
#include "engine/transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene.h"
#include "engine/scene_object.h"

namespace hearth::engine {

namespace {
// Atomic: engines on different threads share the count; stamps only compare, never identify.
std::atomic<std::uint64_t> transform_stamp_count{0};
}  // namespace

std::uint64_t Transform::NextStamp() {
  // fetch_add returns the old value, so the first stamp is 1. Relaxed order is enough because the
  // counter publishes no other data.
  return transform_stamp_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Reads the latest stamp given out without using one up; 0 means none has been.
std::uint64_t Transform::CurrentStamp() {
  return transform_stamp_count.load(std::memory_order_relaxed);
}

Transform::Transform(SceneObject& owner) : Component(owner) {}

Transform::~Transform() {
  Detach();
  // Children are not owned here; clearing their link keeps them from pointing at a destroyed
  // parent.
  for (Transform* child : children_) child->parent_ = nullptr;
}

// Only unlinks the two transforms and keeps the order of the remaining siblings. Root list and
// scene are the caller's concern.
void Transform::Detach() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  // Moving a node under itself or its own descendant is ignored without an error; a cycle would
  // make every upward walk endless.
  if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) return;  // no cycles
  // Read before relinking, because these values are computed through the old parent.
  const Vector3 world_position = position();
  const Quaternion world_rotation = rotation();
  const Vector3 world_scale = lossyScale();
  Touch();

  SceneObject& object = scene_object();
  Scene* old_scene = object.scene_;
  // Only a node without a parent can be in the root list, and it has to leave the list of the old
  // scene before scene_ changes.
  if (parent_ == nullptr && old_scene != nullptr) old_scene->RemoveRoot(object);
  Detach();
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(this);
    object.scene_ = parent->scene_object().scene_;
  } else if (object.scene_ != nullptr) {
    // A node that loses its parent becomes a root of the scene it was already in.
    object.scene_->AddRoot(object);
  }
  // The subtree follows its new root's scene.
  auto move_to_scene = [](auto& self, SceneObject& o, Scene* scene) -> void {
    o.scene_ = scene;
    for (Transform* child : o.transform().children_) self(self, child->scene_object(), scene);
  };
  move_to_scene(move_to_scene, object, object.scene_);

  if (world_position_stays) {
    // These setters convert through parent_, so they must run after the new link is in place.
    set_position(world_position);
    set_rotation(world_rotation);
    const Vector3 parent_scale = parent_ != nullptr ? parent_->lossyScale() : Vector3(1);
    // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. An axis where the
    // parent's scale is 0 takes the world value, avoiding a division by zero.
    local_scale_ = Vector3(parent_scale.x != 0 ? world_scale.x / parent_scale.x : world_scale.x,
                           parent_scale.y != 0 ? world_scale.y / parent_scale.y : world_scale.y,
                           parent_scale.z != 0 ? world_scale.z / parent_scale.z : world_scale.z);
  }
  // Comes last so that behaviours woken or disabled by the move see the finished tree.
  object.SyncSubtreeActivity();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= child_count()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  // A root reports 0 whatever its place in the scene's root list.
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, when the list is one shorter: with 4 children, index 9 becomes 3,
  // which puts this one last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// Follows one child name per slash-separated part: "a/b" finds child a, then its child b. An empty
// path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->scene_object().name() == part) {
        // The first child with the name wins; if the rest of the path fails below it, a later
        // sibling of the same name is not tried.
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starts at this node, so a transform counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  // Read from right to left: a point is scaled, then rotated, then moved, and after that the
  // parent's matrix applies.
  Matrix4x4 local = glm::translate(Matrix4x4(1), local_position_) *
                    glm::mat4_cast(local_rotation_) * glm::scale(Matrix4x4(1), local_scale_);
  return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  // A node's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return parent_ != nullptr ? Vector3(parent_->localToWorldMatrix() * Vector4(local_position_, 1))
                            : local_position_;
}

void Transform::set_position(Vector3 p) {
  local_position_ = parent_ != nullptr ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p;
  Touch();
}

Quaternion Transform::rotation() const {
  return parent_ != nullptr ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_rotation(Quaternion q) {
  q = glm::normalize(q);
  // Undoes the parent's rotation first, so that parent rotation times local rotation gives q
  // again.
  local_rotation_ = parent_ != nullptr ? glm::inverse(parent_->rotation()) * q : q;
  Touch();
}

Vector3 Transform::lossyScale() const {
  // A plain product per axis that leaves rotation out, so it is not exact when a rotated node sits
  // under a non-uniformly scaled parent.
  return parent_ != nullptr ? parent_->lossyScale() * local_scale_ : local_scale_;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}

void Transform::LookAt(Vector3 target, Vector3 world_up) {
  const Vector3 direction = target - position();
  // A target at almost the same position gives no usable direction, so the rotation is left as it
  // is.
  if (glm::length(direction) < 1e-6f) return;
  // quatLookAt builds a rotation facing -z; our forward is +z.
  set_rotation(glm::quatLookAtLH(glm::normalize(direction), world_up));
}

}  // namespace hearth::engine

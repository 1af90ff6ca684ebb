#pragma once
// Placement of a scene object in its parent's space; parent and ordered children form the tree.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/types.h"

namespace hearth::engine {

class Transform final : public Component {
 public:
  explicit Transform(SceneObject& owner);
  ~Transform() override;

  Transform* parent() const { return parent_; }
  // Re-parents; with world_position_stays the world placement is kept.
  void SetParent(Transform* parent, bool world_position_stays = true);
  int child_count() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // A direct child by name, or a descendant by "a/b/c" path.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  Transform& root();

  Vector3 localPosition() const { return local_position_; }
  void set_localPosition(Vector3 p) {
    local_position_ = p;
    Touch();
  }
  Quaternion localRotation() const { return local_rotation_; }
  void set_localRotation(Quaternion q) {
    local_rotation_ = glm::normalize(q);
    Touch();
  }
  Vector3 localEulerAngles() const { return EulerFromQuaternion(local_rotation_); }
  void set_localEulerAngles(Vector3 e) {
    local_rotation_ = QuaternionFromEuler(e);
    Touch();
  }
  Vector3 localScale() const { return local_scale_; }
  void set_localScale(Vector3 s) {
    local_scale_ = s;
    Touch();
  }

  Vector3 position() const;
  void set_position(Vector3 p);
  Quaternion rotation() const;
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
  void set_eulerAngles(Vector3 e) { set_rotation(QuaternionFromEuler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  void Translate(Vector3 delta) {
    local_position_ += delta;
    Touch();
  }
  void LookAt(Vector3 target, Vector3 world_up = {0, 1, 0});

  // When this transform (its local placement, its parent, or its object's activity) last changed:
  // a stamp from one process-wide count that only grows, so a reader that remembers
  // CurrentStamp() knows a whole parent chain is unchanged when no stamp on it is newer.
  std::uint64_t changed_stamp() const { return changed_stamp_; }
  static std::uint64_t CurrentStamp();

 private:
  friend class SceneObject;
  void Detach();
  void Touch() { changed_stamp_ = NextStamp(); }
  static std::uint64_t NextStamp();
  std::uint64_t changed_stamp_ = NextStamp();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 local_position_{0};
  Quaternion local_rotation_{1, 0, 0, 0};
  Vector3 local_scale_{1};
};

}  // namespace hearth::engine

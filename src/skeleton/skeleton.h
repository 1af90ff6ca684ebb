#pragma once
// One posed skeleton: its bones' local and world transforms, its slots' colours and attachments,
// its draw order and skin. Built from shared SkeletonData, which it keeps alive.
#include <memory>
#include <string>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace hearth::skeleton {

class Skeleton;

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

  const BoneData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  Bone* parent() const { return parent_; }

  // The local pose, relative to the parent bone.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

  // The world transform (skeleton space): a 2x2 matrix [a b; c d] and the origin.
  float a() const { return a_; }
  float b() const { return b_; }
  float c() const { return c_; }
  float d() const { return d_; }
  float WorldX() const { return worldX_; }
  float WorldY() const { return worldY_; }
  float WorldRotationX() const;  // degrees
  float WorldScaleX() const;
  float WorldScaleY() const;
  // A point in this bone's space, in skeleton space (valid after UpdateWorldTransform).
  engine::Vector2 LocalToWorld(engine::Vector2 local) const;

  void SetToSetupPose();
  void UpdateWorldTransform();

 private:
  const BoneData* data_;
  Bone* parent_;
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
 public:
  Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) {}

  const SlotData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  Bone& bone() const { return *bone_; }

  engine::Color color{1, 1, 1, 1};
  const Attachment* attachment = nullptr;

 private:
  const SlotData* data_;
  Bone* bone_;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& shared_data() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Back to front.
  std::vector<Slot*>& drawOrder() { return drawOrder_; }
  const std::vector<Slot*>& drawOrder() const { return drawOrder_; }
  const Skin* skin() const { return skin_; }

  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  // The skin first, then the file's "default" skin; nullptr when neither has it.
  const Attachment* GetAttachment(int slot, const std::string& name) const;
  // False when there is no skin of that name. Slots showing an attachment of the old skin take
  // the new skin's attachment of the same name.
  bool SetSkin(std::string_view name);
  // Shows `attachment` (empty: nothing) in the slot; false for an unknown slot or attachment.
  bool SetAttachment(std::string_view slot, const std::string& attachment);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Slot*> drawOrder_;
  const Skin* skin_ = nullptr;
};

}  // namespace hearth::skeleton

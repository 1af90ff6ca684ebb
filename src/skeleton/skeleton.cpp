/*
 * Holds a pose and computes the bone matrices from it. A pose is made in steps: reset to the setup
 * pose, change local values or attachments, then run UpdateWorldTransform, which fills the
 * matrices that LocalToWorld and the World getters read. Bones point to their parents, slots to
 * their bones and the draw order to slots, so the vectors of bones and slots must not reallocate
 * once built.
 */
#include "skeleton/skeleton.h"

#include <cmath>
#include <numbers>

namespace hearth::skeleton {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
}  // namespace

// The first column (a, c) is where the bone's x axis lands: its angle is the rotation, its length
// the x scale.
float Bone::WorldRotationX() const {
  return std::atan2(c_, a_) * kDegrees;
}
// Being a length, this is positive for a mirrored bone too.
float Bone::WorldScaleX() const {
  return std::sqrt(a_ * a_ + c_ * c_);
}
float Bone::WorldScaleY() const {
  return std::sqrt(b_ * b_ + d_ * d_);
}

engine::Vector2 Bone::LocalToWorld(engine::Vector2 p) const {
  return {a_ * p.x + b_ * p.y + worldX_, c_ * p.x + d_ * p.y + worldY_};
}

void Bone::SetToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
}

// Multiplies the parent's matrix by the local one, so the parent must be up to date. Example for a
// root: rotation 90, scaleX 2 and scaleY 1 give [0 -1; 2 0], which takes (1, 0) to (0, 2) before
// the origin is added.
void Bone::UpdateWorldTransform() {
  const float r = rotation / kDegrees;
  const float cs = std::cos(r), sn = std::sin(r);
  const float la = cs * scaleX, lb = -sn * scaleY, lc = sn * scaleX, ld = cs * scaleY;
  if (parent_ == nullptr) {
    a_ = la, b_ = lb, c_ = lc, d_ = ld, worldX_ = x, worldY_ = y;
    return;
  }
  const Bone& p = *parent_;
  worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
  worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
  a_ = p.a_ * la + p.b_ * lc;
  b_ = p.a_ * lb + p.b_ * ld;
  c_ = p.c_ * la + p.d_ * lc;
  d_ = p.c_ * lb + p.d_ * ld;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Reserved so that emplace_back never moves bones that children already point to.
  bones_.reserve(data_->bones.size());
  for (const BoneData& b : data_->bones) {
    bones_.emplace_back(b, b.parent >= 0 ? &bones_[static_cast<std::size_t>(b.parent)] : nullptr);
  }
  slots_.reserve(data_->slots.size());
  for (const SlotData& s : data_->slots) {
    slots_.emplace_back(s, bones_[static_cast<std::size_t>(s.bone)]);
  }
  skin_ = data_->defaultSkin();
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  for (Bone& b : bones_) {
    if (b.name() == name) return &b;
  }
  return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
  for (Slot& s : slots_) {
    if (s.name() == name) return &s;
  }
  return nullptr;
}

const Attachment* Skeleton::GetAttachment(int slot, const std::string& name) const {
  if (name.empty()) return nullptr;
  if (skin_ != nullptr) {
    if (const Attachment* a = skin_->Find(slot, name)) return a;
  }
  const Skin* fallback = data_->defaultSkin();
  // A default skin that is also the active one was already searched above.
  return fallback != nullptr && fallback != skin_ ? fallback->Find(slot, name) : nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = data_->FindSkin(name);
  if (skin == nullptr) return false;
  // Set before the loop because GetAttachment reads skin_. A slot whose attachment is in neither
  // the new nor the default skin becomes empty.
  skin_ = skin;
  for (Slot& slot : slots_) {
    if (slot.attachment != nullptr)
      slot.attachment = GetAttachment(slot.data().index, slot.attachment->name);
  }
  return true;
}

bool Skeleton::SetAttachment(std::string_view slot_name, const std::string& attachment) {
  Slot* slot = FindSlot(slot_name);
  if (slot == nullptr) return false;
  if (attachment.empty()) {
    slot->attachment = nullptr;
    return true;
  }
  const Attachment* a = GetAttachment(slot->data().index, attachment);
  // An unknown name leaves the slot showing what it had.
  if (a == nullptr) return false;
  slot->attachment = a;
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

// Attachments are resolved through the current skin, so a skin change survives the reset.
void Skeleton::SetSlotsToSetupPose() {
  drawOrder_.clear();
  for (Slot& s : slots_) {
    s.color = s.data().color;
    s.attachment = GetAttachment(s.data().index, s.data().attachment);
    drawOrder_.push_back(&s);
  }
}

void Skeleton::UpdateWorldTransform() {
  // Parents precede their children in the file, so one pass in order suffices.
  for (Bone& b : bones_) b.UpdateWorldTransform();
}

}  // namespace hearth::skeleton

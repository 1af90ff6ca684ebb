// Skeleton, Bone and Slot. Bones and slots live inside their skeleton: scripts get them sharing
// the skeleton's ownership, so a bone held by a script keeps its skeleton alive.
#include <memory>
#include <optional>
#include <string>

#include "lua/class.h"
#include "lua/skeleton/skeleton_bindings.h"
#include "skeleton/skeleton.h"

namespace hearth::lua::skeleton {

namespace {
using hearth::skeleton::Bone;
using hearth::skeleton::Skeleton;
using hearth::skeleton::Slot;

// Uses shared_ptr's aliasing constructor: the result points at the bone but shares the skeleton's
// reference count. Dropping the last script reference to a bone therefore releases the skeleton,
// and nothing ever deletes the bone by itself. A null bone gives an empty pointer, which the
// shared_ptr conversion pushes as nil.
std::shared_ptr<Bone> SharedBone(const std::shared_ptr<Skeleton>& skeleton, Bone* bone) {
  return bone == nullptr ? nullptr : std::shared_ptr<Bone>(skeleton, bone);
}
// The same aliasing as for bones, so a slot held by a script also counts as one owner of the whole
// skeleton.
std::shared_ptr<Slot> SharedSlot(const std::shared_ptr<Skeleton>& skeleton, Slot* slot) {
  return slot == nullptr ? nullptr : std::shared_ptr<Slot>(skeleton, slot);
}
}  // namespace

// Registers the three classes in the given Lua state; the engine argument is not used. Scripts
// pose a bone through its local fields, and UpdateWorldTransform on the skeleton then carries
// those changes into the world values, so it belongs between writing a local field and reading a
// world property.
void RegisterSkeleton(State& state, engine::Engine&) {
  Class<Bone>(state, "Bone", "A bone of a posed skeleton: its local pose and world transform")
      .Property(
          "name", [](Bone& b) { return b.name(); }, "its name in the skeleton file")
      .Field("x", &Bone::x, "local position x, relative to the parent")
      .Field("y", &Bone::y, "local position y, relative to the parent")
      .Field("rotation", &Bone::rotation, "local rotation in degrees, counter-clockwise")
      .Field("scaleX", &Bone::scaleX, "local scale x")
      .Field("scaleY", &Bone::scaleY, "local scale y")
      .Property(
          "length", [](Bone& b) { return b.data().length; }, "its length in the file")
      .Property("WorldX", &Bone::WorldX, "world position x, in the skeleton's space")
      .Property("WorldY", &Bone::WorldY, "world position y, in the skeleton's space")
      .Property("WorldRotationX", &Bone::WorldRotationX, "world rotation of its x axis, degrees")
      .Property("WorldScaleX", &Bone::WorldScaleX, "world scale of its x axis")
      .Property("WorldScaleY", &Bone::WorldScaleY, "world scale of its y axis")
      .Method("SetToSetupPose", &Bone::SetToSetupPose, "back to the file's local pose");

  // A slot without an attachment reports an empty string for its attachment name, not nil. That
  // property is given just a getter here; the attachment is changed by name through SetAttachment
  // on the skeleton.
  Class<Slot>(state, "Slot", "A place of a skeleton where an attachment is drawn")
      .Property(
          "name", [](Slot& s) { return s.name(); }, "its name in the skeleton file")
      .Field("color", &Slot::color, "the tint of what it shows")
      .Property(
          "attachmentName",
          [](Slot& s) { return s.attachment != nullptr ? s.attachment->name : std::string(); },
          "the attachment it shows, or \"\"");

  // The functions that hand out a bone or slot take the skeleton as a shared_ptr, because they
  // need its ownership to build the result. The ones that return plain values or nothing take a
  // reference.
  Class<Skeleton>(state, "Skeleton", "A posed skeleton: bones, slots, draw order and skin")
      .Method(
          "FindBone",
          [](std::shared_ptr<Skeleton> s, const std::string& name) {
            // FindBone yields a raw pointer with no ownership; wrapping it here is what ties its
            // lifetime to the skeleton. Null becomes nil.
            return SharedBone(s, s->FindBone(name));
          },
          {"boneName"}, "the bone, or nil")
      .Method(
          "FindSlot",
          [](std::shared_ptr<Skeleton> s, const std::string& name) {
            return SharedSlot(s, s->FindSlot(name));
          },
          {"slotName"}, "the slot, or nil")
      .Method(
          "SetSkin", [](Skeleton& s, const std::string& name) { return s.SetSkin(name); },
          {"skinName"}, "shows that skin's attachments; false when there is no such skin")
      .Method(
          "SetAttachment",
          [](Skeleton& s, const std::string& slot, std::optional<std::string> attachment) {
            // A nil attachment arrives as an empty optional and is handed on as an empty string.
            return s.SetAttachment(slot, attachment.value_or(""));
          },
          {"slotName", "attachmentName"},
          "shows the attachment in the slot (nil: nothing); false for unknown names")
      .Method("SetToSetupPose", &Skeleton::SetToSetupPose, "bones and slots back to the file's")
      .Method("SetBonesToSetupPose", &Skeleton::SetBonesToSetupPose, "bones back to the file's")
      .Method("SetSlotsToSetupPose", &Skeleton::SetSlotsToSetupPose, "slots back to the file's")
      .Method("UpdateWorldTransform", &Skeleton::UpdateWorldTransform,
              "recomputes the bones' world transforms from their local poses")
      .Property(
          "Skin", [](Skeleton& s) { return s.skin() != nullptr ? s.skin()->name : std::string(); },
          "the current skin's name")
      .Property(
          "RootBone",
          [](std::shared_ptr<Skeleton> s) { return SharedBone(s, &s->bones().front()); },
          "the first bone");
}

}  // namespace hearth::lua::skeleton

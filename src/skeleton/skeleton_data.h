#pragma once
// A skeleton file once parsed: the setup pose (bones, slots), skins with their attachments, event
// kinds and animations. Immutable and shared by every skeleton posed from it; indexes stand for
// references so a skeleton instance can mirror the arrays.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/types.h"

namespace hearth::skeleton {

struct BoneData {
  int index = 0;
  std::string name;
  int parent = -1;  // index of the parent bone, -1 for a root
  float length = 0;
  float x = 0, y = 0, rotation = 0;  // rotation in degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
};

struct SlotData {
  int index = 0;
  std::string name;
  int bone = 0;
  engine::Color color{1, 1, 1, 1};
  std::string attachment;  // empty: nothing shown in the setup pose
};

// A textured quad placed relative to its slot's bone.
struct RegionAttachment {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float width = 0, height = 0;
  engine::Vector4 uv{0, 0, 1, 1};  // u0, v0, u1, v1
};

// A free-form mesh whose vertices follow one or more bones.
struct MeshAttachment {
  struct Influence {
    int bone = 0;
    float x = 0, y = 0;  // the vertex in that bone's space
    float weight = 1;
  };
  std::vector<engine::Vector2> uvs;
  std::vector<std::vector<Influence>> vertices;  // one list of influences per vertex
  std::vector<int> triangles;
};

struct Attachment {
  std::string name;
  std::variant<RegionAttachment, MeshAttachment> shape;
};

struct Skin {
  std::string name;
  std::map<int, std::map<std::string, Attachment>> attachments;  // by slot index, then name

  const Attachment* Find(int slot, const std::string& name) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// How a key's value moves towards the next key.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier } kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // the control points of a bezier, on [0,1]

  // The eased share of the way to the next key for a share `t` of the time.
  float Apply(float t) const;
};

// Bone keys hold one or two values: an angle, or x and y.
struct BoneKey {
  float time = 0;
  float a = 0, b = 0;
  Curve curve;
};
struct BoneTimeline {
  enum class Property { Rotate, Translate, Scale } property = Property::Rotate;
  int bone = 0;
  std::vector<BoneKey> keys;
};

struct ColorKey {
  float time = 0;
  engine::Color color;
  Curve curve;
};
struct SlotColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys;
};

struct AttachmentKey {
  float time = 0;
  std::string name;  // empty: the slot shows nothing
};
struct SlotAttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct DrawOrderKey {
  float time = 0;
  std::vector<int> order;  // every slot index once, back to front
};

struct EventKey {
  float time = 0;
  int event = 0;  // index into SkeletonData::events
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct Animation {
  std::string name;
  float duration = 0;  // the time of its last key
  std::vector<BoneTimeline> bones;
  std::vector<SlotColorTimeline> colors;
  std::vector<SlotAttachmentTimeline> attachments;
  std::vector<DrawOrderKey> drawOrder;
  std::vector<EventKey> events;

  bool KeysBone(int bone, BoneTimeline::Property property) const;
  bool KeysSlotColor(int slot) const;
};

class SkeletonData {
 public:
  std::string name;     // the file it came from
  std::string texture;  // the atlas the attachments' uvs refer to (an asset name), or ""
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in setup draw order
  std::vector<Skin> skins;
  std::vector<EventData> events;
  std::vector<Animation> animations;

  const BoneData* FindBone(std::string_view name) const;
  const SlotData* FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Skin* defaultSkin() const { return FindSkin("default"); }
  const EventData* FindEvent(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
};

}  // namespace hearth::skeleton

/*
 * Finds the named parts of a parsed skeleton and evaluates the easing between two keys. The
 * lookups by name share one linear scan that returns a pointer into the vector searched, or null,
 * so a result is good only until that vector grows.
 */
#include "skeleton/skeleton_data.h"

#include <algorithm>

namespace hearth::skeleton {

namespace {
template <class T>
const T* FindNamed(const std::vector<T>& items, std::string_view name) {
  auto it = std::find_if(items.begin(), items.end(), [&](const T& t) { return t.name == name; });
  return it == items.end() ? nullptr : &*it;
}

// One coordinate of a cubic Bezier with its ends fixed at 0 and 1; the term for the end at 0
// vanishes, so only the two inner control values are passed.
float CubicAt(float p1, float p2, float s) {
  const float r = 1 - s;
  return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}
}  // namespace

float Curve::Apply(float t) const {
  switch (kind) {
    case Kind::Linear:
      return t;
    case Kind::Stepped:
      // No progress, whatever the time: the earlier key's value holds.
      return 0;
    case Kind::Bezier:
      break;
  }
  // x(s) rises monotonically for control points on [0,1]; a fixed number of halvings finds s
  // well within a float's precision, with no dependence on the frame rate.
  float lo = 0, hi = 1;
  // 24 halvings narrow s to about 6e-8. With cx1 0, cx2 1 and t 0.25, the first mid 0.5 gives x
  // 0.5, not below t, so hi becomes 0.5.
  for (int i = 0; i < 24; ++i) {
    const float mid = (lo + hi) / 2;
    (CubicAt(cx1, cx2, mid) < t ? lo : hi) = mid;
  }
  return CubicAt(cy1, cy2, (lo + hi) / 2);
}

const Attachment* Skin::Find(int slot, const std::string& name) const {
  auto s = attachments.find(slot);
  if (s == attachments.end()) return nullptr;
  auto a = s->second.find(name);
  return a == s->second.end() ? nullptr : &a->second;
}

bool Animation::KeysBone(int bone, BoneTimeline::Property property) const {
  return std::any_of(bones.begin(), bones.end(), [&](const BoneTimeline& t) {
    return t.bone == bone && t.property == property;
  });
}

bool Animation::KeysSlotColor(int slot) const {
  return std::any_of(colors.begin(), colors.end(),
                     [&](const SlotColorTimeline& t) { return t.slot == slot; });
}

const BoneData* SkeletonData::FindBone(std::string_view n) const {
  return FindNamed(bones, n);
}
const SlotData* SkeletonData::FindSlot(std::string_view n) const {
  return FindNamed(slots, n);
}
const Skin* SkeletonData::FindSkin(std::string_view n) const {
  return FindNamed(skins, n);
}
const EventData* SkeletonData::FindEvent(std::string_view n) const {
  return FindNamed(events, n);
}
const Animation* SkeletonData::FindAnimation(std::string_view n) const {
  return FindNamed(animations, n);
}

}  // namespace hearth::skeleton

/*
 * Poses a skeleton from an animation at a given time and gathers the event keys that a time step
 * passes. Each timeline finds the keys around the time, interpolates along the earlier key's
 * curve, and mixes the result into the current pose by alpha. Since mixing starts from what the
 * skeleton already holds, the order in which animations are applied matters. Keys must be sorted
 * by time.
 */
#include "skeleton/animation_apply.h"

#include <algorithm>

namespace hearth::skeleton {

namespace {
// The index of the first key later than `time`.
template <class Key>
std::size_t KeyAfter(const std::vector<Key>& keys, float time) {
  // A key exactly at `time` counts as passed: with keys at 0, 1 and 2, time 1 gives index 2. An
  // index of 0 means no key has been reached.
  return static_cast<std::size_t>(
      std::upper_bound(keys.begin(), keys.end(), time,
                       [](float t, const Key& k) { return t < k.time; }) -
      keys.begin());
}

// The share of the way from key i-1 to key i at `time`, after the earlier key's curve.
template <class Key>
float Share(const Key& before, const Key& after, float time) {
  const float span = after.time - before.time;
  // Avoids dividing by zero when two keys share a time.
  if (span <= 0) return 1;
  return before.curve.Apply(std::clamp((time - before.time) / span, 0.0f, 1.0f));
}

// Holds the first value before the first key and the last value after the last one, so the
// timeline needs at least one key. Between keys at 1 and 3 with values 10 and 20, time 1.5 is a
// quarter of the way, or 12.5 on a straight curve.
engine::Vector2 SampleBone(const BoneTimeline& t, float time) {
  const std::size_t i = KeyAfter(t.keys, time);
  if (i == 0) return {t.keys.front().a, t.keys.front().b};
  if (i == t.keys.size()) return {t.keys.back().a, t.keys.back().b};
  const BoneKey& k0 = t.keys[i - 1];
  const BoneKey& k1 = t.keys[i];
  const float s = Share(k0, k1, time);
  return {k0.a + (k1.a - k0.a) * s, k0.b + (k1.b - k0.b) * s};
}

engine::Color SampleColor(const SlotColorTimeline& t, float time) {
  const std::size_t i = KeyAfter(t.keys, time);
  if (i == 0) return t.keys.front().color;
  if (i == t.keys.size()) return t.keys.back().color;
  const ColorKey& k0 = t.keys[i - 1];
  const ColorKey& k1 = t.keys[i];
  const float s = Share(k0, k1, time);
  auto mix = [s](float x, float y) { return x + (y - x) * s; };
  return {mix(k0.color.r, k1.color.r), mix(k0.color.g, k1.color.g), mix(k0.color.b, k1.color.b),
          mix(k0.color.a, k1.color.a)};
}

float Towards(float from, float to, float alpha) {
  return from + (to - from) * alpha;
}

void ApplyBone(const BoneTimeline& t, Bone& bone, float time, float alpha) {
  const engine::Vector2 v = SampleBone(t, time);
  const BoneData& setup = bone.data();
  switch (t.property) {
    case BoneTimeline::Property::Rotate:
      // Rotation and translation keys are offsets from the setup pose: setup 30 and key 15 aim for
      // 45, and from 25 at alpha 0.5 the bone lands on 35.
      bone.rotation = Towards(bone.rotation, setup.rotation + v.x, alpha);
      break;
    case BoneTimeline::Property::Translate:
      bone.x = Towards(bone.x, setup.x + v.x, alpha);
      bone.y = Towards(bone.y, setup.y + v.y, alpha);
      break;
    case BoneTimeline::Property::Scale:
      // Scale keys multiply the setup scale, so a key of 1 means the setup size.
      bone.scaleX = Towards(bone.scaleX, setup.scaleX * v.x, alpha);
      bone.scaleY = Towards(bone.scaleY, setup.scaleY * v.y, alpha);
      break;
  }
}
}  // namespace

void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, float alpha,
                    bool discrete, const Animation* successor) {
  for (const BoneTimeline& t : animation.bones) {
    // What the successor also keys is applied in full, so that its own mix starts from this pose.
    // If both aim for 10 from 0 at alpha 0.5, mixing twice would reach only 7.5.
    const bool shared = successor != nullptr && successor->KeysBone(t.bone, t.property);
    ApplyBone(t, skeleton.bones()[static_cast<std::size_t>(t.bone)], time, shared ? 1.0f : alpha);
  }
  for (const SlotColorTimeline& t : animation.colors) {
    const bool shared = successor != nullptr && successor->KeysSlotColor(t.slot);
    const float a = shared ? 1.0f : alpha;
    Slot& slot = skeleton.slots()[static_cast<std::size_t>(t.slot)];
    const engine::Color c = SampleColor(t, time);
    slot.color = {Towards(slot.color.r, c.r, a), Towards(slot.color.g, c.g, a),
                  Towards(slot.color.b, c.b, a), Towards(slot.color.a, c.a, a)};
  }
  // Attachments and draw order switch in steps and cannot be mixed by alpha, so the caller decides
  // whether this animation sets them.
  if (!discrete) return;
  for (const SlotAttachmentTimeline& t : animation.attachments) {
    const std::size_t i = KeyAfter(t.keys, time);
    if (i == 0) continue;  // before its first key the slot keeps what it shows
    Slot& slot = skeleton.slots()[static_cast<std::size_t>(t.slot)];
    slot.attachment = skeleton.GetAttachment(t.slot, t.keys[i - 1].name);
  }
  if (!animation.drawOrder.empty()) {
    const std::size_t i = KeyAfter(animation.drawOrder, time);
    // Before the first key the current order stays. The rebuilt list points into slots(), so it
    // holds only while those slots stay in place.
    if (i > 0) {
      auto& order = skeleton.drawOrder();
      order.clear();
      for (int slot : animation.drawOrder[i - 1].order) {
        order.push_back(&skeleton.slots()[static_cast<std::size_t>(slot)]);
      }
    }
  }
}

// Appends to `out` without clearing it; the pointers refer into the animation's own event list.
void CollectEventKeys(const Animation& animation, float from, float to,
                      std::vector<const EventKey*>& out) {
  for (const EventKey& e : animation.events) {
    // The start is excluded and the end included, so steps 0 to 0.5 and 0.5 to 1 report an event
    // at 0.5 once. A negative `from` lets an event at time 0 through.
    const bool after_from = from < 0 ? e.time >= 0 : e.time > from;
    if (after_from && e.time <= to) out.push_back(&e);
  }
}

}  // namespace hearth::skeleton

/*
 * Samples keyframed curves and builds the clips that hold them. The clip constructor checks that a
 * curve's times are sorted and match its values in number, and Evaluate relies on both without
 * checking again. Events are kept sorted in a vector that is replaced whole, never edited.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/error.h"

namespace hearth::engine {

Vector4 AnimationCurve::Evaluate(float time) const {
  if (times.empty()) return Vector4(0);
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  // Finds the first key later than the time, so of several keys at one time the last wins. With
  // times 0, 1, 1, 2 and time 1, i is 3, f is 0 and the result is values[2].
  const auto upper = std::upper_bound(times.begin(), times.end(), time);
  const std::size_t i = static_cast<std::size_t>(upper - times.begin());
  const float t0 = times[i - 1];
  const float t1 = times[i];
  const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  const Vector4& a = values[i - 1];
  const Vector4& b = values[i];
  if (property == AnimatedProperty::LocalRotation) {
    const Quaternion q =
        glm::slerp(Quaternion(a.w, a.x, a.y, a.z), Quaternion(b.w, b.x, b.y, b.z), f);
    return {q.x, q.y, q.z, q.w};
  }
  return a + (b - a) * f;
}

AnimationClip::AnimationClip(std::string name, std::vector<AnimationCurve> curves,
                             std::vector<AnimationEvent> events, float length, bool loop)
    : name_(std::move(name)), curves_(std::move(curves)), loop_(loop) {
  for (const AnimationCurve& curve : curves_) {
    if (curve.times.size() != curve.values.size() ||
        !std::is_sorted(curve.times.begin(), curve.times.end())) {
      throw Error("clip '{}': the keys of '{}' are not sorted or miss values", name_, curve.path);
    }
  }
  set_events(std::move(events));
  // Needs the events already sorted, since only the last is looked at. Curves ending at 1.5 and an
  // event at 2 give a length of 2.
  if (length < 0) {
    length = 0;
    for (const AnimationCurve& curve : curves_) length = std::max(length, curve.end_time());
    if (!events_->empty()) length = std::max(length, events_->back().time);
  }
  length_ = length;
}

void AnimationClip::set_events(std::vector<AnimationEvent> events) const {
  // Stable, so events at the same time keep the order they were given in.
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  events_ = std::make_shared<const std::vector<AnimationEvent>>(std::move(events));
}

const AnimationCurve* AnimationClip::FindCurve(std::string_view path, AnimatedProperty property,
                                               std::string_view propertyName) const {
  for (const AnimationCurve& curve : curves_) {
    if (curve.path == path && curve.property == property && curve.propertyName == propertyName) {
      return &curve;
    }
  }
  return nullptr;
}

}  // namespace hearth::engine

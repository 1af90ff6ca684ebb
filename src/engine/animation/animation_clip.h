#pragma once
// A clip of keyframed curves: local position, rotation and scale of objects below the animated
// one (by "a/b" path), and material properties of their renderers; plus events at times.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace hearth::engine {

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
};

enum class AnimatedProperty {
  LocalPosition,  // x, y, z
  LocalRotation,  // a quaternion as x, y, z, w; sampled with slerp
  LocalScale,     // x, y, z
  MaterialFloat,  // x
  MaterialColor,  // r, g, b, a
};

// One animated value over time. Keys are sorted by time; values hold up to four components.
struct AnimationCurve {
  std::string path;  // relative to the animated object; empty for the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::string propertyName;  // the material property, for the material kinds
  std::vector<float> times;
  std::vector<Vector4> values;

  // Linear between keys (slerp for rotations), held before the first key and after the last.
  Vector4 Evaluate(float time) const;
  float end_time() const { return times.empty() ? 0 : times.back(); }
};

class AnimationClip {
 public:
  // A negative length takes the end of the last curve or event.
  AnimationClip(std::string name, std::vector<AnimationCurve> curves,
                std::vector<AnimationEvent> events, float length = -1, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  const std::vector<AnimationEvent>& events() const { return *events_; }
  // The events as they are now; a holder keeps them while they are replaced.
  std::shared_ptr<const std::vector<AnimationEvent>> events_snapshot() const { return events_; }
  // Replaces the events for every user of the clip (sorted by time): the one part of a shared
  // clip that may change, as behaviours that tag clips with their own events do.
  void set_events(std::vector<AnimationEvent> events) const;
  const std::vector<AnimationCurve>& curves() const { return curves_; }
  // The curve of a path and property, or nullptr.
  const AnimationCurve* FindCurve(std::string_view path, AnimatedProperty property,
                                  std::string_view propertyName = {}) const;

 private:
  std::string name_;
  std::vector<AnimationCurve> curves_;
  mutable std::shared_ptr<const std::vector<AnimationEvent>> events_;  // sorted by time
  float length_;
  bool loop_;
};

}  // namespace hearth::engine

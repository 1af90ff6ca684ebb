/*
 * Measures real time between frames and advances the scaled and unscaled clocks.
 */
#include "engine/time.h"

#include <algorithm>

namespace hearth::engine {

RealClock::RealClock() : last_(std::chrono::steady_clock::now()) {}

double RealClock::NextFrameDelta() {
  const auto now = std::chrono::steady_clock::now();
  const double delta = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return delta;
}

void Time::BeginFrame(double unscaled_delta) {
  unscaled_delta = std::max(0.0, unscaled_delta);
  unscaled_delta_time_ = static_cast<float>(unscaled_delta);
  // The cap applies before the scale: a 2 s stall at scale 0.5 adds about 0.167 s to time_ but 2 s
  // to unscaled_time_.
  const double scaled = std::min<double>(unscaled_delta, maximum_delta_time_) * time_scale_;
  delta_time_ = static_cast<float>(scaled);
  unscaled_time_ += unscaled_delta;
  time_ += scaled;
  ++frame_count_;
}

}  // namespace hearth::engine

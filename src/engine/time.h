#pragma once
// Frame time as behaviours read it, and the clocks that drive it: a real clock for interactive
// runs, a fixed-step one for tests and headless runs (repeatable to the bit).
#include <chrono>
#include <cstdint>

namespace hearth::engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds elapsed since the previous call (the first call returns the first frame's delta).
  virtual double NextFrameDelta() = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double NextFrameDelta() override;

 private:
  std::chrono::steady_clock::time_point last_;
};

class FixedStepClock final : public Clock {
 public:
  explicit FixedStepClock(double step) : step_(step) {}
  double NextFrameDelta() override { return step_; }
  void set_step(double step) { step_ = step; }

 private:
  double step_;
};

// Readable by everyone; written only by the engine's frame loop (and tests through the setters).
class Time {
 public:
  float deltaTime() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
  float unscaledDeltaTime() const { return unscaled_delta_time_; }
  float timeScale() const { return time_scale_; }
  void set_timeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  float time() const { return static_cast<float>(time_); }
  float unscaledTime() const { return static_cast<float>(unscaled_time_); }
  float realtimeSinceStartup() const { return static_cast<float>(unscaled_time_); }
  float fixedDeltaTime() const { return fixed_delta_time_; }
  void set_fixedDeltaTime(float step) { fixed_delta_time_ = step > 0 ? step : fixed_delta_time_; }
  float fixedTime() const { return static_cast<float>(fixed_time_); }
  std::int64_t frameCount() const { return frame_count_; }
  // Largest scaled delta a frame may take, so a stall does not run thousands of physics steps.
  float maximumDeltaTime() const { return maximum_delta_time_; }

 private:
  friend class Engine;
  void BeginFrame(double unscaled_delta);
  float delta_time_ = 0;
  float unscaled_delta_time_ = 0;
  float time_scale_ = 1;
  float fixed_delta_time_ = 0.02f;
  float maximum_delta_time_ = 0.3333333f;
  double time_ = 0;
  double unscaled_time_ = 0;
  double fixed_time_ = 0;
  std::int64_t frame_count_ = 0;
  bool in_fixed_step_ = false;
};

}  // namespace hearth::engine

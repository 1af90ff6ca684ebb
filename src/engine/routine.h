#pragma once
// Routines: C++20 coroutines that resume over several frames. A routine yields a wait (the next
// frame, the end of the frame, the next physics step, a number of seconds) and the engine's
// scheduler resumes it at that point of a later frame. Routines belong to a behaviour.
#include <coroutine>
#include <utility>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/object.h"

namespace hearth::engine {

class Behaviour;
class Logger;
class Time;

// What a routine waits for. Shared wait objects may be yielded any number of times.
class YieldInstruction {
 public:
  enum class Kind { NextFrame, EndOfFrame, FixedUpdate, Seconds, SecondsRealtime };
  explicit YieldInstruction(Kind kind, float seconds = 0) : kind_(kind), seconds_(seconds) {}
  Kind kind() const { return kind_; }
  float seconds() const { return seconds_; }

 private:
  Kind kind_;
  float seconds_;
};
using WaitObject = std::shared_ptr<const YieldInstruction>;

WaitObject MakeWaitForEndOfFrame();
WaitObject MakeWaitForFixedUpdate();
WaitObject MakeWaitForSeconds(float seconds);          // scaled time
WaitObject MakeWaitForSecondsRealtime(float seconds);  // unscaled time

class Routine {
 public:
  struct promise_type {
    YieldInstruction wait{YieldInstruction::Kind::NextFrame};
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(std::nullptr_t) {
      wait = YieldInstruction(YieldInstruction::Kind::NextFrame);
      return {};
    }
    std::suspend_always yield_value(const YieldInstruction& w) {
      wait = w;
      return {};
    }
    std::suspend_always yield_value(const WaitObject& w) {
      wait = w ? *w : YieldInstruction(YieldInstruction::Kind::NextFrame);
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

using RoutineId = std::uint64_t;

// Owns running routines and resumes them at the frame points the engine reports.
class RoutineScheduler {
 public:
  RoutineScheduler(const Time& time, Logger& log) : time_(time), log_(log) {}

  // Runs the routine up to its first wait, then schedules it. Returns 0 if it already finished.
  RoutineId Start(Behaviour& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Behaviour& owner);
  bool IsRunning(RoutineId id) const;
  // Routines still running (stopped ones are freed at the next frame point).
  std::size_t count() const;

  // Frame points, called by the engine in frame order.
  void ResumeFixedUpdate() { Resume(Point::FixedUpdate); }
  void ResumeUpdate() { Resume(Point::Update); }
  void ResumeEndOfFrame() { Resume(Point::EndOfFrame); }

 private:
  enum class Point { FixedUpdate, Update, EndOfFrame };
  struct Entry {
    RoutineId id;
    Handle<Behaviour> owner;
    Routine routine;
    double resume_at = 0;  // for the seconds waits
    std::int64_t frame = 0;  // frame of the last step; next-frame waits resume on a later one
    bool stopped = false;
  };
  void Resume(Point point);
  bool Due(const Entry& entry, Point point) const;
  // One step of a routine; false when it finished, failed or its owner is gone.
  bool Step(Entry& entry);
  void Schedule(Entry& entry);

  const Time& time_;
  Logger& log_;
  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId next_id_ = 1;
};

}  // namespace hearth::engine

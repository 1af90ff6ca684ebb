#pragma once
// One running tween, apart from the type of its value: its timing (delay, duration, loops,
// speed), its easing, its callbacks and its state. The typed part (getter, setter, start and end
// value) lives in TypedTween<T>. A Tweens list owns it; handles reach it weakly.
#include <cstdint>
#include <functional>
#include <memory>

#include "tween/ease.h"

namespace hearth::engine {
class Logger;
}

namespace hearth::tween {

// How a tween with several loops runs each one after the first: from the start again, back
// and forth (every second cycle runs the curve backwards), or each from where the last ended.
enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

class Tween {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  bool ended() const { return ended_; }
  bool started() const { return started_; }
  bool paused() const { return paused_; }
  bool unscaled() const { return unscaled_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loop_type() const { return loop_type_; }
  Ease ease() const { return ease_; }
  bool speed_based() const { return speed_based_; }
  // Full cycles run so far.
  std::int64_t completed_loops() const { return cycle_; }

  void set_ease(Ease ease) { ease_ = ease; }
  // Takes effect while the tween waits; a started tween has no delay left.
  void set_delay(float seconds);
  // loops < 0: without end; 0 counts as 1.
  void set_loops(int loops, LoopType type);
  // Takes effect before the tween starts: then its duration is read as units per second.
  void set_speed_based(bool on) { speed_based_ = on; }
  void set_unscaled(bool on) { unscaled_ = on; }
  void set_paused(bool paused) { paused_ = paused; }
  void set_on_complete(std::function<void()> callback);
  void set_on_update(std::function<void()> callback);
  // The tween ends without its completion once alive() returns false (checked every tick, and
  // before a kill with completion).
  void set_alive(std::function<bool()> alive);

  // Moves the tween on by seconds (negative counts as 0): through its delay, then its cycles;
  // after a change of value OnUpdate runs, at the end of the last cycle OnComplete.
  void Advance(float seconds);
  // Ends it where it is, or with complete at the value it ends on (for endless loops, the end
  // of the current cycle) and with its completion. Does nothing to an ended tween.
  void Kill(bool complete);

 protected:
  explicit Tween(float duration, engine::Logger* log);
  // Reads the start value; returns the distance to the end value (for speed-based tweens).
  virtual float Begin() = 0;
  // Writes the value at eased share `eased` of cycle `offset` (0 but for incremental loops).
  virtual void Apply(std::int64_t offset, float eased) = 0;

 private:
  struct Callbacks {
    std::function<void()> on_complete;
    std::function<void()> on_update;
    std::function<bool()> alive;
    bool update_replaced = false;  // set while OnUpdate runs and replaces itself
    bool in_update = false;
  };
  // Runs f; a destroyed target ends the tween quietly, any other failure ends it with a log line.
  template <class F>
  void Guarded(const char* what, F&& f);
  void AdvanceUnguarded(float seconds);
  bool Alive();
  void Start();
  void ApplyAt(std::int64_t cycle, float t);
  void ApplyFinal();
  void NotifyUpdate();
  void Finish(bool complete);
  Callbacks& callbacks();

  // Hot fields first: a tick reads these and the typed part's setter and values.
  float duration_;
  float delay_ = 0;
  float waited_ = 0;
  float position_ = 0;  // seconds into the current cycle
  std::int64_t cycle_ = 0;
  int loops_ = 1;
  Ease ease_ = Ease::Unset;
  LoopType loop_type_ = LoopType::Restart;
  bool started_ = false;
  bool ended_ = false;
  bool paused_ = false;
  bool unscaled_ = false;
  bool speed_based_ = false;
  std::unique_ptr<Callbacks> callbacks_;  // only for tweens that have any
  engine::Logger* log_;                   // null: the current logger
};

}  // namespace hearth::tween

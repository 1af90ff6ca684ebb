/*
 * Runs a tween from its first tick to its end. Advance uses up the delay, calls Start once, turns
 * elapsed time into a cycle and a share of it, applies the eased value and runs OnUpdate. Every
 * ending goes through Finish, which works once and drops the callbacks. Callbacks may end the
 * tween while it is being advanced, so ended_ is tested again along the way.
 */
#include "tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/log.h"
#include "engine/object.h"

namespace hearth::tween {

Tween::Tween(float duration, engine::Logger* log)
    : duration_(std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f), log_(log) {}

Tween::~Tween() = default;

Tween::Callbacks& Tween::callbacks() {
  if (!callbacks_) callbacks_ = std::make_unique<Callbacks>();
  return *callbacks_;
}

void Tween::set_delay(float seconds) {
  if (started_) return;
  delay_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

// A negative count means endless and is stored as -1; 0 becomes 1.
void Tween::set_loops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loop_type_ = type;
}

void Tween::set_on_complete(std::function<void()> callback) {
  if (ended_) return;
  callbacks().on_complete = std::move(callback);
}

void Tween::set_on_update(std::function<void()> callback) {
  if (ended_) return;
  Callbacks& c = callbacks();
  // While OnUpdate runs it sits outside its slot; what it sets here must win over putting it back.
  if (c.in_update) c.update_replaced = true;
  c.on_update = std::move(callback);
}

void Tween::set_alive(std::function<bool()> alive) {
  if (ended_) return;
  callbacks().alive = std::move(alive);
}

// An exception from f ends the tween without its completion. A destroyed object ends it silently,
// other standard exceptions are logged.
template <class F>
void Tween::Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const engine::DestroyedObjectError&) {
    Finish(false);
  } catch (const std::exception& e) {
    engine::Logger& log = log_ != nullptr ? *log_ : engine::CurrentLogger();
    log.Exception(fmt::format("tween {}: {}", what, e.what()));
    Finish(false);
  }
}

bool Tween::Alive() {
  return !callbacks_ || !callbacks_->alive || callbacks_->alive();
}

void Tween::Advance(float seconds) {
  if (ended_) return;
  Guarded("tick", [&] { AdvanceUnguarded(seconds); });
}

void Tween::AdvanceUnguarded(float seconds) {
  if (!Alive()) return Finish(false);
  seconds = std::max(seconds, 0.0f);
  if (waited_ < delay_) {
    // Time beyond the delay counts in the same tick: with 0.1 s left to wait, a tick of 0.25 s
    // moves the tween by 0.15 s.
    const float wait = std::min(seconds, delay_ - waited_);
    waited_ += wait;
    seconds -= wait;
    if (waited_ < delay_) return;
  }
  if (!started_) {
    Start();
    if (ended_) return;
  }
  // Tested after Start, which may have just turned a speed into the duration.
  if (duration_ <= 0) {
    if (loops_ < 0) {
      // An endless tween without duration shows a whole cycle every tick.
      ApplyAt(cycle_, 1);
      ++cycle_;
      NotifyUpdate();
      return;
    }
    ApplyFinal();
    NotifyUpdate();
    return Finish(true);
  }
  position_ += seconds;
  if (position_ >= duration_) {
    // A long tick can pass several cycles. With duration 2 and position 5, passed is 2 and
    // position becomes 1; a tween of 3 loops goes on half way through its last, one of 2 loops
    // finishes.
    const double passed = std::floor(static_cast<double>(position_) / duration_);
    if (loops_ >= 0 && static_cast<double>(cycle_) + passed >= loops_) {
      ApplyFinal();
      NotifyUpdate();
      return Finish(true);
    }
    cycle_ += static_cast<std::int64_t>(passed);
    position_ = static_cast<float>(position_ - passed * duration_);
  }
  ApplyAt(cycle_, position_ / duration_);
  NotifyUpdate();
}

void Tween::Start() {
  started_ = true;
  const float distance = Begin();
  if (speed_based_) {
    // duration_ held the speed; no speed covers no distance.
    duration_ = duration_ > 0 && std::isfinite(distance) ? distance / duration_ : 0.0f;
  }
}

void Tween::ApplyAt(std::int64_t cycle, float t) {
  const bool backwards = loop_type_ == LoopType::Yoyo && cycle % 2 == 1;
  const float eased = Evaluate(ease_, backwards ? 1 - t : t);
  Apply(loop_type_ == LoopType::Incremental ? cycle : 0, eased);
}

// Shows the end of the last cycle. For Yoyo with 2 loops that is cycle 1, which runs backwards, so
// the tween ends on its start value.
void Tween::ApplyFinal() {
  ApplyAt(loops_ < 0 ? cycle_ : loops_ - 1, 1);
  if (loops_ >= 0) cycle_ = loops_;
}

void Tween::NotifyUpdate() {
  if (ended_ || !callbacks_ || !callbacks_->on_update) return;
  Callbacks& c = *callbacks_;
  auto running = std::move(c.on_update);
  c.on_update = nullptr;
  c.in_update = true;
  c.update_replaced = false;
  // A destructor puts the callback back even when it throws. After an ending or a replacement it
  // stays out.
  struct Restore {
    Tween& tween;
    std::function<void()>& running;
    ~Restore() {
      if (!tween.callbacks_) return;
      Callbacks& cb = *tween.callbacks_;
      cb.in_update = false;
      if (!tween.ended_ && !cb.update_replaced) cb.on_update = std::move(running);
    }
  } restore{*this, running};
  running();
}

void Tween::Kill(bool complete) {
  if (ended_) return;
  if (!complete) return Finish(false);
  // Completing early skips any remaining delay and does not run OnUpdate.
  Guarded("completion", [&] {
    if (!Alive()) return Finish(false);
    if (!started_) {
      Start();
      if (ended_) return;
    }
    ApplyFinal();
    Finish(true);
  });
}

void Tween::Finish(bool complete) {
  if (ended_) return;
  // Set before the completion runs, so a Kill from inside it returns at once.
  ended_ = true;
  if (!callbacks_) return;
  // Out of the tween first: the completion may start tweens, kill others or drop handles.
  auto on_complete = std::move(callbacks_->on_complete);
  callbacks_->on_complete = nullptr;
  callbacks_->on_update = nullptr;
  callbacks_->alive = nullptr;
  if (!complete || !on_complete) return;
  try {
    on_complete();
  } catch (const std::exception& e) {
    engine::Logger& log = log_ != nullptr ? *log_ : engine::CurrentLogger();
    log.Exception(fmt::format("tween completion: {}", e.what()));
  }
}

}  // namespace hearth::tween

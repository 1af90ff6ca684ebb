/*
 * Runs the tweens of a list and carries out what handles ask of them. A tick walks the pools: a
 * plain running tween is advanced in place, while delays, loops, callbacks and the start and end
 * of a tween go through Step. Whatever ends a tween passes through Finish, which only flags the
 * record; the record is removed and its slot freed in Settle, once the outermost Busy call is
 * left. Until then references into the pools stay good, so code that runs callbacks has to do so
 * inside Busy. Handles reach a record through its slot and generation.
 */
#include "tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace hearth::tween {

namespace values {

// The angle between two rotations in degrees; a dot of 0.7071 gives about 90. q and -q are the
// same rotation, hence fabs, and rounding can push the dot above 1, where acos would return NaN,
// hence min.
float Distance(const engine::Quaternion& a, const engine::Quaternion& b) {
  const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2 * std::acos(dot));
}

// Moves both ends on by offset times the turn that leads from start to end, about the same axis.
// With 0 to 90 degrees and offset 2 the turn is 180, so the cycle runs from 180 to 270.
// Normalizing keeps rounding from leaving a non-unit quaternion.
void Shift(engine::Quaternion& start, engine::Quaternion& end, std::int64_t offset) {
  const engine::Quaternion step = end * glm::inverse(start);
  const float angle = glm::angle(step) * static_cast<float>(offset);
  const engine::Quaternion turn = glm::angleAxis(angle, glm::axis(step));
  start = glm::normalize(turn * start);
  end = glm::normalize(turn * end);
}

}  // namespace values

namespace detail {

namespace {

// The ends exactly: a + (b - a) * 1 need not be b in floating point.
template <class T>
inline void WriteEased(Hot<T>& hot, const T& from, const T& to, float eased) {
  hot.setter(eased == 1 ? to : eased == 0 ? from : values::Lerp(from, to, eased));
}

}  // namespace

template <class T, class F>
void TweenStore::Guarded(Hot<T>& hot, Meta& meta, Cold<T>& cold, const char* what, F&& f) {
  try {
    f();
  } catch (...) {
    Failed(hot, meta, cold, what, std::current_exception());
  }
}

// Rethrows the stored exception to sort it by type. The destroyed-object handler comes first, so
// that case stays out of the log even if its type is a std::exception too. All three paths finish
// with complete false, so a failed tween does not run its OnComplete.
template <class T>
void TweenStore::Failed(Hot<T>& hot, Meta& meta, Cold<T>& cold, const char* what,
                        std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const engine::DestroyedObjectError&) {
    Finish(hot, meta, cold, false);
  } catch (const std::exception& e) {
    log().Exception(fmt::format("tween {}: {}", what, e.what()));
    Finish(hot, meta, cold, false);
  } catch (...) {
    log().Exception(fmt::format("tween {}: an unknown failure", what));
    Finish(hot, meta, cold, false);
  }
}

// Reads the start value and, for a speed-based tween, turns the speed into seconds: a distance of
// 10 at speed 5 gives a duration of 2. Without a getter the tween starts at its end value. A
// duration of 0 makes Step go straight to the end of a cycle.
template <class T>
void TweenStore::Start(Hot<T>& hot, Meta& meta, Cold<T>& cold) {
  meta.flags |= kStarted;
  hot.start = cold.getter ? cold.getter() : hot.end;
  cold.getter = nullptr;  // read once; let go of what it holds
  if ((meta.flags & kSpeedBased) != 0) {
    // duration held the speed; no speed covers no distance.
    const float distance = values::Distance(hot.start, hot.end);
    hot.duration = hot.duration > 0 && std::isfinite(distance) ? distance / hot.duration : 0.0f;
  }
}

// Writes the value at share t of a cycle. An odd Yoyo cycle mirrors the time before easing, so at
// t 0.25 the curve is read at 0.75 and the way back retraces the way out.
template <class T>
void TweenStore::ApplyAt(Hot<T>& hot, const Meta& meta, std::int64_t cycle, float t,
                         LoopType type) {
  const bool backwards = type == LoopType::Yoyo && cycle % 2 == 1;
  const float eased = Evaluate(static_cast<Ease>(meta.ease), backwards ? 1 - t : t);
  if (type != LoopType::Incremental || cycle == 0) {
    WriteEased(hot, hot.start, hot.end, eased);
    return;
  }
  // Shifted copies: the record keeps the ends of the first cycle, so each later cycle is worked
  // out from those and rounding does not add up over the cycles.
  T from = hot.start;
  T to = hot.end;
  values::Shift(from, to, cycle);
  WriteEased(hot, from, to, eased);
}

// Applies t = 1 of the last cycle, whose index is loops - 1. A Yoyo of 4 loops ends on cycle 3,
// which runs backwards, so the curve is read at 0; with 3 loops it is read at 1. An endless tween
// has no last cycle and takes the current one.
template <class T>
void TweenStore::ApplyFinal(Hot<T>& hot, Meta& meta, Cold<T>& cold) {
  Extras* x = cold.extras.get();
  if (x == nullptr) return ApplyAt(hot, meta, 0, 1, LoopType::Restart);
  ApplyAt(hot, meta, x->loops < 0 ? x->cycle : x->loops - 1, 1, x->loop_type);
  if (x->loops >= 0) x->cycle = x->loops;
}

template <class T>
void TweenStore::NotifyUpdate(Hot<T>& hot, Meta& meta, Cold<T>& cold) {
  Extras* x = cold.extras.get();
  if ((meta.flags & kEnded) != 0 || x == nullptr || !x->on_update) return;
  // Out of its slot while it runs: it may replace or clear itself.
  auto running = std::move(x->on_update);
  // A moved-from std::function may still hold something, so the slot is emptied explicitly.
  x->on_update = nullptr;
  x->in_update = true;
  x->update_replaced = false;
  // A destructor, so the callback also goes back when it throws. It is declared after running and
  // therefore destroyed before it. If the tween ended meanwhile nothing goes back, and the
  // callback is released with running.
  struct Restore {
    Meta& meta;
    Extras& x;
    std::function<void()>& running;
    ~Restore() {
      x.in_update = false;
      if ((meta.flags & kEnded) == 0 && !x.update_replaced) x.on_update = std::move(running);
    }
  } restore{meta, *x, running};
  running();
}

// One tick of one tween in fixed order: liveness, delay, start, then cycles. The getter, setter
// and callbacks may end the tween through a handle, so kEnded is looked at again after them, here
// or in NotifyUpdate and Finish.
template <class T>
void TweenStore::Step(Hot<T>& hot, Meta& meta, Cold<T>& cold, float seconds) {
  Guarded(hot, meta, cold, "tick", [&] {
    Extras* x = cold.extras.get();
    if (x != nullptr && x->alive && !x->alive()) return Finish(hot, meta, cold, false);
    seconds = std::max(seconds, 0.0f);
    // Time beyond the delay goes to the first cycle: with a delay of 0.5, 0.4 of it waited and a
    // tick of 0.3, 0.1 completes the wait and 0.2 moves the tween.
    if (x != nullptr && x->waited < x->delay) {
      const float wait = std::min(seconds, x->delay - x->waited);
      x->waited += wait;
      seconds -= wait;
      if (x->waited < x->delay) return;
    }
    if ((meta.flags & kStarted) == 0) {
      Start(hot, meta, cold);
      if ((meta.flags & kEnded) != 0) return;
    }
    const int loops = x != nullptr ? x->loops : 1;
    const LoopType type = x != nullptr ? x->loop_type : LoopType::Restart;
    if (hot.duration <= 0) {
      if (loops < 0) {
        // An endless tween without duration shows a whole cycle every tick.
        ApplyAt(hot, meta, x->cycle, 1, type);
        ++x->cycle;
        return NotifyUpdate(hot, meta, cold);
      }
      ApplyFinal(hot, meta, cold);
      NotifyUpdate(hot, meta, cold);
      return Finish(hot, meta, cold, true);
    }
    hot.position += seconds;
    std::int64_t cycle = x != nullptr ? x->cycle : 0;
    // A long tick may pass several cycles at once but writes one value and runs OnUpdate once.
    // With duration 1, cycle 1 and position 3.2, passed is 3: out of 5 loops the tween goes on in
    // cycle 4 at 0.2, out of 4 it finishes. With a single loop the test below is met whenever this
    // one is.
    if (hot.position >= hot.duration) {
      const double passed = std::floor(static_cast<double>(hot.position) / hot.duration);
      if (loops >= 0 && static_cast<double>(cycle) + passed >= loops) {
        ApplyFinal(hot, meta, cold);
        NotifyUpdate(hot, meta, cold);
        // OnUpdate has run by now. If it killed the tween, Finish returns at once and OnComplete
        // does not follow.
        return Finish(hot, meta, cold, true);
      }
      // More than one cycle: x exists, as it holds the loops.
      cycle += static_cast<std::int64_t>(passed);
      x->cycle = cycle;
      hot.position = static_cast<float>(hot.position - passed * hot.duration);
    }
    ApplyAt(hot, meta, cycle, hot.position / hot.duration, type);
    NotifyUpdate(hot, meta, cold);
  });
}

// With complete, the rest of the delay and the remaining cycles are skipped and the final value is
// written once, without OnUpdate. The liveness check comes first, so a dead owner's setter is not
// called.
template <class T>
void TweenStore::Kill(Hot<T>& hot, Meta& meta, Cold<T>& cold, bool complete) {
  if ((meta.flags & kEnded) != 0) return;
  if (!complete) return Finish(hot, meta, cold, false);
  Guarded(hot, meta, cold, "completion", [&] {
    Extras* x = cold.extras.get();
    if (x != nullptr && x->alive && !x->alive()) return Finish(hot, meta, cold, false);
    // The final value can depend on the start value, as for a Yoyo with an even number of loops,
    // so a waiting tween has to read it now.
    if ((meta.flags & kStarted) == 0) {
      Start(hot, meta, cold);
      if ((meta.flags & kEnded) != 0) return;
    }
    ApplyFinal(hot, meta, cold);
    Finish(hot, meta, cold, true);
  });
}

// The one place that sets kEnded, and it does so before any callback runs: a completion that kills
// its own tween finds it ended, so OnComplete cannot run twice.
template <class T>
void TweenStore::Finish(Hot<T>& hot, Meta& meta, Cold<T>& cold, bool complete) {
  if ((meta.flags & kEnded) != 0) return;
  meta.flags |= kEnded;
  dirty_ = true;
  // The setter, getter and liveness check may be running: they go when the records are
  // compacted. The callbacks leave now; the completion may start tweens or kill others.
  Extras* x = cold.extras.get();
  if (x == nullptr) return;
  auto on_complete = std::move(x->on_complete);
  x->on_complete = nullptr;
  x->on_update = nullptr;
  if (!complete || !on_complete) return;
  // A std::exception from the completion is logged here and goes no further, so the tick or
  // KillAll carries on with the next tween.
  try {
    on_complete();
  } catch (const std::exception& e) {
    log().Exception(fmt::format("tween completion: {}", e.what()));
  }
}

template <class T>
void TweenStore::TickPool(Pool<T>& pool, float scaled, float unscaled) {
  // No record moves while the list is busy, so references into the pool stay good across
  // callbacks; tweens they start are pending and run from the next tick.
  const std::size_t count = pool.hot.size();
  for (std::size_t i = 0; i < count; ++i) {
    Hot<T>& hot = pool.hot[i];
    Meta& meta = pool.meta[i];
    // Read when the tween's turn comes, so one that an earlier callback in this tick killed or
    // paused is skipped.
    const std::uint8_t flags = meta.flags;
    const float seconds = (flags & kUnscaled) != 0 ? unscaled : scaled;
    // The masked flags must equal kStarted: started, with no extras, not ended and not paused. An
    // unscaled tween has 1 + 8 = 9, which masks to 1 and passes; one with extras has 1 + 32 = 33
    // and goes to Step. Negative time goes there too, to be raised to 0.
    if ((flags & (kStarted | kExtras | kEnded | kPaused)) == kStarted && seconds >= 0) {
      // A plain running tween that stays inside its cycle: time, easing, value.
      const float position = hot.position + seconds;
      // When the cycle ends in this tick, position has not been stored, so Step can add the same
      // seconds without counting them twice.
      if (position < hot.duration) {
        hot.position = position;
        try {
          WriteEased(hot, hot.start, hot.end,
                     Evaluate(static_cast<Ease>(meta.ease), position / hot.duration));
        } catch (...) {
          Failed(hot, meta, pool.cold[i], "tick", std::current_exception());
        }
        continue;
      }
    }
    if ((flags & (kEnded | kPaused)) != 0) continue;
    Step(hot, meta, pool.cold[i], seconds);
  }
}

// Pools run one after another in the order of Pools, so tweens advance in creation order only
// within a value type.
void TweenStore::Tick(float scaled, float unscaled) {
  // A callback that ticks the list again gets nothing; otherwise the tweens would move twice in
  // one tick.
  if (ticking_) return;
  ticking_ = true;
  Busy(
      [&] { std::apply([&](auto&... pool) { (TickPool(pool, scaled, unscaled), ...); }, pools_); });
  ticking_ = false;
}

// Returns how many tweens it ended itself; one that an earlier completion already killed is
// skipped and not counted. The indices hold throughout, as Busy keeps new tweens out of the main
// arrays and a deque's push_back leaves references to its elements valid.
int TweenStore::KillAll(bool complete) {
  int killed = 0;
  Busy([&] {
    auto kill_pool = [&](auto& pool) {
      // Tweens the completions start join the pending ones after these counts.
      const std::size_t count = pool.hot.size();
      const std::size_t pending = pool.pending_hot.size();
      for (std::size_t i = 0; i < count; ++i) {
        if ((pool.meta[i].flags & kEnded) != 0) continue;
        Kill(pool.hot[i], pool.meta[i], pool.cold[i], complete);
        ++killed;
      }
      for (std::size_t i = 0; i < pending; ++i) {
        if ((pool.pending_meta[i].flags & kEnded) != 0) continue;
        Kill(pool.pending_hot[i], pool.pending_meta[i], pool.pending_cold[i], complete);
        ++killed;
      }
    };
    std::apply([&](auto&... pool) { (kill_pool(pool), ...); }, pools_);
  });
  return killed;
}

// Checks the flag rather than the array sizes, since ended records stay in place until the list
// settles. Pending tweens count as active.
int TweenStore::ActiveCount() const {
  int active = 0;
  auto count_pool = [&active](const auto& pool) {
    for (const auto& meta : pool.meta) active += (meta.flags & kEnded) == 0;
    for (const auto& meta : pool.pending_meta) active += (meta.flags & kEnded) == 0;
  };
  std::apply([&](const auto&... pool) { (count_pool(pool), ...); }, pools_);
  return active;
}

// A reused slot keeps the generation that SettlePool raised, so handles to its former tween do not
// match the new one. Add fills in the kind, index and pending flag.
std::uint32_t TweenStore::NewSlot() {
  if (!free_slots_.empty()) {
    const std::uint32_t slot = free_slots_.back();
    free_slots_.pop_back();
    slots_[slot].used = true;
    return slot;
  }
  slots_.push_back(Slot{});
  slots_.back().used = true;
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

// Closes the gaps in the main arrays, then appends the pending tweens. Of five records with 1 and
// 3 ended, 0, 2 and 4 move to 0, 1 and 2. The three arrays must change in step, because one index
// addresses all of them.
template <class T>
void TweenStore::SettlePool(Pool<T>& pool) {
  if (dirty_) {
    // Stable: the survivors keep their order, and their slots learn their new places.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pool.hot.size(); ++i) {
      Slot& slot = slots_[pool.cold[i].slot];
      if ((pool.meta[i].flags & kEnded) != 0) {
        slot.used = false;
        ++slot.generation;  // its handles go stale
        free_slots_.push_back(pool.cold[i].slot);
        continue;
      }
      // Skips moving a record onto itself, which could lose its setter or getter.
      if (kept != i) {
        pool.hot[kept] = std::move(pool.hot[i]);
        pool.meta[kept] = pool.meta[i];
        pool.cold[kept] = std::move(pool.cold[i]);
      }
      slot.index = static_cast<std::uint32_t>(kept);
      ++kept;
    }
    pool.hot.resize(kept);
    pool.meta.resize(kept);
    pool.cold.resize(kept);
  }
  for (std::size_t i = 0; i < pool.pending_hot.size(); ++i) {
    Slot& slot = slots_[pool.pending_cold[i].slot];
    slot.pending = false;
    slot.index = static_cast<std::uint32_t>(pool.hot.size());
    pool.hot.push_back(std::move(pool.pending_hot[i]));
    pool.meta.push_back(pool.pending_meta[i]);
    pool.cold.push_back(std::move(pool.pending_cold[i]));
  }
  pool.pending_hot.clear();
  pool.pending_meta.clear();
  pool.pending_cold.clear();
}

void TweenStore::Settle() {
  std::apply([&](auto&... pool) { (SettlePool(pool), ...); }, pools_);
  // The flag is shared by the pools, so it is cleared only after each of them has been compacted.
  dirty_ = false;
}

}  // namespace detail

// Handles ----------------------------------------------------------------------------------

namespace {

using detail::kEnded;
using detail::kPaused;
using detail::kSpeedBased;
using detail::kStarted;
using detail::kUnscaled;
using detail::TweenStore;

// f(store, hot, meta, cold) on the handle's tween while it is active; false when it is not.
template <class F>
bool WithTween(const std::weak_ptr<TweenStore>& weak, std::uint32_t slot, std::uint32_t generation,
               F&& f) {
  const std::shared_ptr<TweenStore> store = weak.lock();  // held: a callback may drop the list
  if (!store) return false;
  bool active = false;
  store->Visit(slot, generation, [&](auto& hot, auto& meta, auto& cold) {
    if ((meta.flags & kEnded) != 0) return;
    active = true;
    f(*store, hot, meta, cold);
  });
  return active;
}

}  // namespace

bool TweenHandle::IsActive() const {
  return WithTween(store_, slot_, generation_, [](auto&, auto&, auto&, auto&) {});
}

bool TweenHandle::IsPlaying() const {
  bool playing = false;
  WithTween(store_, slot_, generation_,
            [&](auto&, auto&, auto& meta, auto&) { playing = (meta.flags & kPaused) == 0; });
  return playing;
}

bool TweenHandle::IsStarted() const {
  bool started = false;
  WithTween(store_, slot_, generation_,
            [&](auto&, auto&, auto& meta, auto&) { started = (meta.flags & kStarted) != 0; });
  return started;
}

// Does not use WithTween, because the completion may start tweens: Busy has to surround the visit
// so the record stays put. The local store pointer keeps the list's storage alive until Busy has
// settled it.
void TweenHandle::Kill(bool complete) {
  const std::shared_ptr<TweenStore> store = store_.lock();
  if (!store) return;
  store->Busy([&] {
    store->Visit(slot_, generation_, [&](auto& hot, auto& meta, auto& cold) {
      store->Kill(hot, meta, cold, complete);
    });
  });
}

// TickPool passes over a paused tween entirely, so its delay stands still as well.
void TweenHandle::Pause() {
  WithTween(store_, slot_, generation_,
            [](auto&, auto&, auto& meta, auto&) { meta.flags |= kPaused; });
}

void TweenHandle::Play() {
  WithTween(store_, slot_, generation_, [](auto&, auto&, auto& meta, auto&) {
    meta.flags &= static_cast<std::uint8_t>(~kPaused);
  });
}

// Creating the extras, even for a null callback, moves the tween from the short path in TickPool
// to Step.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  WithTween(store_, slot_, generation_, [&](auto&, auto& hot, auto& meta, auto& cold) {
    TweenStore::ExtrasOf(meta, cold).on_complete = std::move(callback);
  });
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  WithTween(store_, slot_, generation_, [&](auto&, auto& hot, auto& meta, auto& cold) {
    detail::Extras& x = TweenStore::ExtrasOf(meta, cold);
    // While OnUpdate runs it sits outside its slot; what it sets here wins over putting it back.
    if (x.in_update) x.update_replaced = true;
    x.on_update = std::move(callback);
  });
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  WithTween(store_, slot_, generation_,
            [&](auto&, auto&, auto& meta, auto&) { meta.ease = static_cast<std::uint8_t>(ease); });
  return *this;
}

// Negative and non-finite values become 0. Time already waited counts: after 0.5 seconds, a new
// delay of 3 leaves 2.5.
TweenHandle& TweenHandle::SetDelay(float seconds) {
  WithTween(store_, slot_, generation_, [&](auto&, auto& hot, auto& meta, auto& cold) {
    if ((meta.flags & kStarted) != 0) return;  // a started tween has no delay left
    TweenStore::ExtrasOf(meta, cold).delay =
        std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  });
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  WithTween(store_, slot_, generation_, [&](auto&, auto& hot, auto& meta, auto& cold) {
    detail::Extras& x = TweenStore::ExtrasOf(meta, cold);
    // Any negative count is stored as -1 and 0 becomes 1, so -5 means endless and ApplyFinal's
    // loops - 1 is not negative for a finite tween.
    x.loops = loops < 0 ? -1 : std::max(loops, 1);
    x.loop_type = type;
  });
  return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
  WithTween(store_, slot_, generation_, [&](auto&, auto&, auto& meta, auto&) {
    if ((meta.flags & kStarted) != 0) return;  // its duration is fixed once it starts
    if (speedBased) {
      meta.flags |= kSpeedBased;
    } else {
      meta.flags &= static_cast<std::uint8_t>(~kSpeedBased);
    }
  });
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  WithTween(store_, slot_, generation_, [&](auto&, auto&, auto& meta, auto&) {
    if (unscaledTime) {
      meta.flags |= kUnscaled;
    } else {
      meta.flags &= static_cast<std::uint8_t>(~kUnscaled);
    }
  });
  return *this;
}

// Step asks the check before it counts down the delay, so a waiting tween can end this way too. A
// paused one is not asked until it plays again or is killed with completion.
TweenHandle& TweenHandle::SetAlive(std::function<bool()> alive) {
  WithTween(store_, slot_, generation_, [&](auto&, auto& hot, auto& meta, auto& cold) {
    TweenStore::ExtrasOf(meta, cold).alive = std::move(alive);
  });
  return *this;
}

// The list ---------------------------------------------------------------------------------

Tweens::~Tweens() = default;

// hooked_ keeps later calls on the same list from adding a second frame tick, which would advance
// its tweens twice a frame. The tick holds the list and the time by reference, so both must
// outlive it.
Tweens& Tweens::Of(engine::Engine& engine) {
  Tweens& tweens = engine.Context<Tweens>();
  if (!tweens.hooked_) {
    tweens.hooked_ = true;
    tweens.store_->set_log(&engine.log());
    const engine::Time& time = engine.time();
    engine.AddFrameTick(
        [&tweens, &time] { tweens.Tick(time.deltaTime(), time.unscaledDeltaTime()); });
  }
  return tweens;
}

}  // namespace hearth::tween

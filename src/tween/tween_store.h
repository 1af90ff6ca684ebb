#pragma once
// The storage of a tween list, shared with its handles: one pool per value type, each tween a
// small record in a contiguous array (what a plain tick reads: setter, start and end, time),
// its flags and easing in a second one, and its rarer parts in a third (getter; delay, loops
// and callbacks when it has any), so a tick streams through memory. Handles find a tween
// through a slot table (slot and generation), so records can be compacted in creation order.
// While a tick, KillAll or a kill runs callbacks, new tweens wait in pending arrays, so no
// record moves under a running callback.
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "tween/ease.h"
#include "tween/loop_type.h"
#include "tween/values.h"

namespace hearth::tween::detail {

// Hot record flags.
inline constexpr std::uint8_t kStarted = 1;
inline constexpr std::uint8_t kEnded = 2;
inline constexpr std::uint8_t kPaused = 4;
inline constexpr std::uint8_t kUnscaled = 8;
inline constexpr std::uint8_t kSpeedBased = 16;
inline constexpr std::uint8_t kExtras = 32;  // delay, loops, callbacks or a liveness check

// What only some tweens have; a plain one has none.
struct Extras {
  float delay = 0;
  float waited = 0;
  int loops = 1;  // -1: without end
  LoopType loop_type = LoopType::Restart;
  std::int64_t cycle = 0;
  std::function<void()> on_complete;
  std::function<void()> on_update;
  std::function<bool()> alive;
  bool in_update = false;
  bool update_replaced = false;  // OnUpdate replaced itself while it ran
};

// What a tick of a plain tween reads, apart from its Meta: for floats as small as the record a
// hand-written loop would keep.
template <class T>
struct Hot {
  std::function<void(T)> setter;
  T start{};
  T end{};
  float position = 0;  // seconds into the current cycle
  float duration = 0;  // the speed, for a speed-based tween until it starts
};

// Flags and easing, in an array of their own so that they do not widen the hot records.
struct Meta {
  std::uint8_t ease = 0;  // an Ease
  std::uint8_t flags = 0;
};

template <class T>
struct Cold {
  std::function<T()> getter;
  std::unique_ptr<Extras> extras;
  std::uint32_t slot = 0;
};

template <class T>
struct Pool {
  std::vector<Hot<T>> hot;
  std::vector<Meta> meta;
  std::vector<Cold<T>> cold;
  // Deques: a tween made by a callback must not move one a kill is working on.
  std::deque<Hot<T>> pending_hot;
  std::deque<Meta> pending_meta;
  std::deque<Cold<T>> pending_cold;
};

// Where a slot's tween lives now.
struct Slot {
  std::uint32_t generation = 1;
  std::uint32_t index = 0;
  std::uint8_t kind = 0;
  bool pending = false;
  bool used = false;
};

class TweenStore {
 public:
  using Pools = std::tuple<Pool<float>, Pool<int>, Pool<engine::Vector2>, Pool<engine::Vector3>,
                           Pool<engine::Vector4>, Pool<engine::Color>, Pool<engine::Quaternion>>;

  explicit TweenStore(engine::Logger* log) : log_(log) {}

  engine::Logger& log() const { return log_ != nullptr ? *log_ : engine::CurrentLogger(); }
  void set_log(engine::Logger* log) { log_ = log; }

  template <class T>
  static constexpr std::uint8_t KindOf() {
    return static_cast<std::uint8_t>(IndexOf<T, 0>());
  }

  // A new tween; its slot and generation.
  template <class T>
  std::pair<std::uint32_t, std::uint32_t> Add(std::function<T()> getter,
                                              std::function<void(T)> setter, T end,
                                              float duration) {
    Pool<T>& pool = std::get<IndexOf<T, 0>()>(pools_);
    const std::uint32_t slot = NewSlot();
    Hot<T> hot;
    hot.setter = std::move(setter);
    hot.end = end;
    hot.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    Cold<T> cold{std::move(getter), nullptr, slot};
    Slot& s = slots_[slot];
    s.kind = KindOf<T>();
    s.pending = busy_ > 0;
    if (s.pending) {
      s.index = static_cast<std::uint32_t>(pool.pending_hot.size());
      pool.pending_hot.push_back(std::move(hot));
      pool.pending_meta.push_back(Meta{});
      pool.pending_cold.push_back(std::move(cold));
    } else {
      s.index = static_cast<std::uint32_t>(pool.hot.size());
      pool.hot.push_back(std::move(hot));
      pool.meta.push_back(Meta{});
      pool.cold.push_back(std::move(cold));
    }
    return {slot, s.generation};
  }

  // Calls f(hot, meta, cold) for the live tween of slot and generation; false when there is none.
  template <class F>
  bool Visit(std::uint32_t slot, std::uint32_t generation, F&& f) {
    if (slot >= slots_.size()) return false;
    const Slot& s = slots_[slot];
    if (!s.used || s.generation != generation) return false;
    return VisitKind<0>(s, f);
  }

  void Tick(float scaled, float unscaled);
  int KillAll(bool complete);
  int ActiveCount() const;

  // Marks the list busy while f runs callbacks: tweens they start wait as pending.
  template <class F>
  void Busy(F&& f) {
    ++busy_;
    struct Leave {
      TweenStore& store;
      ~Leave() {
        if (--store.busy_ == 0) store.Settle();
      }
    } leave{*this};
    f();
  }
  bool ticking() const { return ticking_; }
  void set_ticking(bool on) { ticking_ = on; }

  // The general step and the state changes, on one tween's records.
  template <class T>
  void Step(Hot<T>& hot, Meta& meta, Cold<T>& cold, float seconds);
  template <class T>
  void Kill(Hot<T>& hot, Meta& meta, Cold<T>& cold, bool complete);
  template <class T>
  void Finish(Hot<T>& hot, Meta& meta, Cold<T>& cold, bool complete);
  // Runs f; a destroyed target ends the tween quietly, any other failure ends it logged.
  template <class T, class F>
  void Guarded(Hot<T>& hot, Meta& meta, Cold<T>& cold, const char* what, F&& f);
  template <class T>
  void Failed(Hot<T>& hot, Meta& meta, Cold<T>& cold, const char* what, std::exception_ptr error);

  template <class T>
  static Extras& ExtrasOf(Meta& meta, Cold<T>& cold) {
    if (!cold.extras) cold.extras = std::make_unique<Extras>();
    meta.flags |= kExtras;
    return *cold.extras;
  }

 private:
  template <class T, std::size_t I>
  static constexpr std::size_t IndexOf() {
    if constexpr (I >= std::tuple_size_v<Pools>) {
      static_assert(I < std::tuple_size_v<Pools>, "not a tweenable type");
      return I;
    } else if constexpr (std::is_same_v<std::tuple_element_t<I, Pools>, Pool<T>>) {
      return I;
    } else {
      return IndexOf<T, I + 1>();
    }
  }
  template <std::size_t I, class F>
  bool VisitKind(const Slot& s, F& f) {
    if constexpr (I >= std::tuple_size_v<Pools>) {
      return false;
    } else {
      if (s.kind != I) return VisitKind<I + 1>(s, f);
      auto& pool = std::get<I>(pools_);
      if (s.pending) {
        f(pool.pending_hot[s.index], pool.pending_meta[s.index], pool.pending_cold[s.index]);
      } else {
        f(pool.hot[s.index], pool.meta[s.index], pool.cold[s.index]);
      }
      return true;
    }
  }
  template <class T>
  void TickPool(Pool<T>& pool, float scaled, float unscaled);
  template <class T>
  void Start(Hot<T>& hot, Meta& meta, Cold<T>& cold);
  template <class T>
  void ApplyAt(Hot<T>& hot, const Meta& meta, std::int64_t cycle, float t, LoopType type);
  template <class T>
  void ApplyFinal(Hot<T>& hot, Meta& meta, Cold<T>& cold);
  template <class T>
  void NotifyUpdate(Hot<T>& hot, Meta& meta, Cold<T>& cold);
  std::uint32_t NewSlot();
  // Outside every busy call: pending tweens join their pools, ended ones leave them.
  void Settle();
  template <class T>
  void SettlePool(Pool<T>& pool);

  Pools pools_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  engine::Logger* log_;
  int busy_ = 0;
  bool ticking_ = false;
  bool dirty_ = false;  // some tween ended since the last compaction
};

}  // namespace hearth::tween::detail

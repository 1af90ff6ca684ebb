#pragma once
// A list of running tweens and the ticks that move them. Each engine has one, Tweens::Of(engine),
// ticked once per frame after Update on the frame's scaled time (unscaled for tweens set so);
// other owners (the UI toolkit's root) keep their own and tick it themselves. Callbacks may kill
// tweens of the list, their own too, and start new ones while the list is ticked: a killed tween
// is skipped, a new one runs from the next tick on. Tweens of one value type run in the order
// they were made.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "tween/tween_handle.h"
#include "tween/tween_store.h"
#include "tween/values.h"

namespace hearth::engine {
class Engine;
class Logger;
}  // namespace hearth::engine

namespace hearth::tween {

class Tweens {
 public:
  // log: where failures of getters, setters and callbacks go (null: the current logger).
  explicit Tweens(engine::Logger* log = nullptr)
      : store_(std::make_shared<detail::TweenStore>(log)) {}
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The engine's list, made and hooked into its frame on first use.
  static Tweens& Of(engine::Engine& engine);

  // A tween from getter's value when it starts to end over duration seconds (negative counts as
  // 0), on the default easing. T is float, int (rounded), Vector2/3/4, Color or Quaternion
  // (slerp); it follows from end, so To(get, set, 1, 2) is an int tween.
  template <Tweenable T>
  TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    const auto [slot, generation] =
        store_->Add<T>(std::move(getter), std::move(setter), end, duration);
    return TweenHandle(store_, slot, generation);
  }

  // Moves every tween on: by scaled seconds, or by unscaled ones for tweens on unscaled time.
  // A tick from inside a callback of this list does nothing.
  void Tick(float scaled, float unscaled) {
    const auto store = store_;  // held: a callback may destroy this list's owner
    store->Tick(scaled, unscaled);
  }
  // Kills every active tween (with complete at its end, with its completion); returns how many.
  // Tweens their completions start keep running.
  int KillAll(bool complete = false) {
    const auto store = store_;
    return store->KillAll(complete);
  }
  int active_count() const { return store_->ActiveCount(); }

 private:
  std::shared_ptr<detail::TweenStore> store_;
  bool hooked_ = false;
};

}  // namespace hearth::tween

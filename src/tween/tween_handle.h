#pragma once
// A weak handle to a running tween: what To() returns and what scripts hold as `Tweener`.
// The setters chain; every call on a handle whose tween has finished or was killed does nothing
// (IsActive() is false then), so a handle can be kept and used without care, also after its
// list is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/object.h"
#include "tween/ease.h"
#include "tween/loop_type.h"

namespace hearth::tween {

namespace detail {
class TweenStore;
}

class TweenHandle {
 public:
  TweenHandle() = default;

  // Until it completes or is killed.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Active and past its delay: the start value has been read.
  bool IsStarted() const;

  // Ends it where it is, or with complete at the value it ends on and with its completion
  // (which runs once).
  void Kill(bool complete = false);
  // Kill(true).
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  // nullptr clears it. OnComplete runs once at the end (not when killed without completion),
  // OnUpdate after every change of value a tick makes.
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& OnUpdate(std::function<void()> callback);
  // Unset follows the default, OutQuad.
  TweenHandle& SetEase(Ease ease);
  // Seconds to wait before it starts (and reads its start value); only while it waits.
  TweenHandle& SetDelay(float seconds);
  // Cycles to run in all (-1: without end; 0 and 1: once), each of the given type.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The duration is read as units per second over the distance from the start value (degrees
  // for rotations); set it before the tween starts.
  TweenHandle& SetSpeedBased(bool speedBased = true);
  // true: runs on unscaled time, so a time scale of 0 does not stop it.
  TweenHandle& SetUpdate(bool unscaledTime);
  // The tween ends without its completion once the object is destroyed. A null handle ends it
  // at the next tick.
  template <class T>
  TweenHandle& SetTarget(engine::Handle<T> target) {
    return SetAlive([target = engine::Handle<engine::Object>(target)] { return !target.IsNull(); });
  }
  // The same for any owner: the tween ends without its completion once alive() is false.
  TweenHandle& SetAlive(std::function<bool()> alive);

  bool operator==(const TweenHandle& other) const {
    return slot_ == other.slot_ && generation_ == other.generation_ &&
           !store_.owner_before(other.store_) && !other.store_.owner_before(store_);
  }

 private:
  friend class Tweens;
  TweenHandle(std::weak_ptr<detail::TweenStore> store, std::uint32_t slot, std::uint32_t generation)
      : store_(std::move(store)), slot_(slot), generation_(generation) {}

  std::weak_ptr<detail::TweenStore> store_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace hearth::tween

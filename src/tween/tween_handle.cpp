/*
 * Forwards the calls of a handle to the tween it refers to weakly. A call first goes through
 * Lock(), so queries answer false and changes are dropped once there is no running tween to act
 * on. The setters pass a small lambda to Change(), which returns the handle itself so that calls
 * chain.
 */
#include "tween/tween_handle.h"

namespace hearth::tween {

// A weak pointer that still locks does not prove a running tween, so ended() is checked as well;
// callers then need only test for null.
std::shared_ptr<Tween> TweenHandle::Lock() const {
  auto tween = tween_.lock();
  if (tween && tween->ended()) return nullptr;
  return tween;
}

bool TweenHandle::IsActive() const {
  return Lock() != nullptr;
}

bool TweenHandle::IsPlaying() const {
  auto tween = Lock();
  return tween && !tween->paused();
}

bool TweenHandle::IsStarted() const {
  auto tween = Lock();
  return tween && tween->started();
}

void TweenHandle::Kill(bool complete) {
  // Held for the call: the completion may drop the list's own reference.
  if (auto tween = Lock()) tween->Kill(complete);
}

void TweenHandle::Pause() {
  if (auto tween = Lock()) tween->set_paused(true);
}

void TweenHandle::Play() {
  if (auto tween = Lock()) tween->set_paused(false);
}

// f runs before Change returns, so the setters' lambdas may capture their arguments by reference
// and move out of them.
template <class F>
TweenHandle& TweenHandle::Change(F&& f) {
  if (auto tween = Lock()) f(*tween);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  return Change([&](Tween& t) { t.set_on_complete(std::move(callback)); });
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  return Change([&](Tween& t) { t.set_on_update(std::move(callback)); });
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  return Change([&](Tween& t) { t.set_ease(ease); });
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  return Change([&](Tween& t) { t.set_delay(seconds); });
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  return Change([&](Tween& t) { t.set_loops(loops, type); });
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
  return Change([&](Tween& t) { t.set_speed_based(speedBased); });
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  return Change([&](Tween& t) { t.set_unscaled(unscaledTime); });
}

TweenHandle& TweenHandle::SetAlive(std::function<bool()> alive) {
  return Change([&](Tween& t) { t.set_alive(std::move(alive)); });
}

}  // namespace hearth::tween

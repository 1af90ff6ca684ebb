/*
 * Interpolates from the position read at construction; a later position set elsewhere is
 * overwritten by the next step.
 */
#include "uikit/move_tween.h"

#include <algorithm>

namespace hearth::uikit {

MoveTween::MoveTween(UiHandle<UiObject> object, Point end, float duration,
                     CompleteCallback on_complete)
    : object_(std::move(object)),
      end_(end),
      duration_(std::max(duration, 0.0f)),
      on_complete_(std::move(on_complete)) {
  if (auto target = object_.get()) start_ = target->position();
}

void MoveTween::Advance(float seconds) {
  if (finished_) return;
  auto target = object_.get();
  if (!target) {
    finished_ = true;
    return;
  }
  elapsed_ = std::min(duration_, elapsed_ + std::max(seconds, 0.0f));
  // A zero duration would divide by zero, so it counts as complete on the first step.
  float t = duration_ == 0 ? 1 : elapsed_ / duration_;
  target->set_position({start_.x + (end_.x - start_.x) * t, start_.y + (end_.y - start_.y) * t});
  if (t < 1) return;
  finished_ = true;
  // Held in a local, so the callback may destroy this tween while it runs.
  auto callback = std::move(on_complete_);
  on_complete_ = nullptr;
  if (callback) callback();
}

}  // namespace hearth::uikit

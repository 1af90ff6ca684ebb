/*
 * Keeps time for one effect and reports its end. Play resets the clock, Advance adds to it, and
 * Finish is the one place that runs the callback, reached when time is up or through Stop.
 */
#include "uikit/ui_transition.h"

#include <algorithm>

namespace hearth::uikit {

UiTransition::UiTransition(std::string name, float duration)
    : name_(std::move(name)), duration_(std::max(duration, 0.0f)) {}

void UiTransition::Play(CompleteCallback on_complete) {
  playing_ = true;
  elapsed_ = 0;
  on_complete_ = std::move(on_complete);
  // A zero duration finishes here, so the callback runs before Play returns.
  if (duration_ == 0) Finish();
}

void UiTransition::Stop(bool complete) {
  if (!playing_) return;
  if (complete) {
    Finish();
    return;
  }
  playing_ = false;
  on_complete_ = nullptr;
}

void UiTransition::Advance(float seconds) {
  if (!playing_) return;
  // Negative steps count as zero and the clock stops at the end: with duration 2, 1.9 plus 0.5
  // becomes 2 and finishes.
  elapsed_ = std::min(duration_, elapsed_ + std::max(seconds, 0.0f));
  if (elapsed_ >= duration_) Finish();
}

void UiTransition::Finish() {
  playing_ = false;
  elapsed_ = duration_;
  // Moved out first: the callback may play this transition again.
  auto callback = std::move(on_complete_);
  on_complete_ = nullptr;
  if (callback) callback();
}

}  // namespace hearth::uikit

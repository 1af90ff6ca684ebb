#include "uikit/ui_tween.h"

#include <algorithm>

namespace hearth::uikit {

UiTween::UiTween(UiHandle<UiObject> object, TweenProperty property, Point end, float duration)
    : object_(std::move(object)),
      property_(property),
      end_(end),
      duration_(std::max(duration, 0.0f)) {}

UiTween& UiTween::SetDelay(float seconds) {
  delay_ = std::max(seconds, 0.0f);
  return *this;
}

UiTween& UiTween::OnComplete(CompleteCallback callback) {
  on_complete_ = std::move(callback);
  return *this;
}

Point UiTween::Read(const UiObject& object) const {
  switch (property_) {
    case TweenProperty::Position:
    case TweenProperty::X:
    case TweenProperty::Y:
      return object.position();
    case TweenProperty::Scale:
      return object.scale();
    case TweenProperty::Alpha:
      break;
  }
  return {object.alpha(), 0};
}

void UiTween::Write(UiObject& object, Point value) const {
  Point position = object.position();
  switch (property_) {
    case TweenProperty::Position:
      object.set_position(value);
      break;
    case TweenProperty::X:
      object.set_position({value.x, position.y});
      break;
    case TweenProperty::Y:
      object.set_position({position.x, value.y});
      break;
    case TweenProperty::Scale:
      object.set_scale(value);
      break;
    case TweenProperty::Alpha:
      object.set_alpha(value.x);
      break;
  }
}

void UiTween::Advance(float seconds) {
  if (finished_) return;
  auto target = object_.get();
  if (!target) {
    finished_ = true;
    return;
  }
  seconds = std::max(seconds, 0.0f);
  if (waited_ < delay_) {
    float wait = std::min(seconds, delay_ - waited_);
    waited_ += wait;
    seconds -= wait;
    if (waited_ < delay_) return;
  }
  if (!started_) {
    started_ = true;
    start_ = Read(*target);
  }
  elapsed_ = std::min(duration_, elapsed_ + seconds);
  float t = duration_ == 0 ? 1 : elapsed_ / duration_;
  Write(*target, {start_.x + (end_.x - start_.x) * t, start_.y + (end_.y - start_.y) * t});
  if (t >= 1) Finish();
}

void UiTween::Kill(bool complete) {
  if (finished_) return;
  auto target = object_.get();
  if (!complete || !target) {
    finished_ = true;
    on_complete_ = nullptr;
    return;
  }
  Write(*target, end_);
  Finish();
}

void UiTween::Finish() {
  finished_ = true;
  // Moved out first: the callback may start new tweens, also on this object.
  auto callback = std::move(on_complete_);
  on_complete_ = nullptr;
  if (callback) callback();
}

}  // namespace hearth::uikit

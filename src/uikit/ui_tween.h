#pragma once
// A timed change of one property of a toolkit object (position, one axis of it, scale or alpha),
// linear in time, after an optional delay: a tween of the tween library in the list its root
// runs. It holds the object by handle, so a disposed object simply ends the tween without its
// callback.
#include <functional>
#include <memory>

#include "tween/tween_handle.h"
#include "uikit/point.h"
#include "uikit/ui_object.h"

namespace hearth::tween {
class Tweens;
}

namespace hearth::uikit {

enum class TweenProperty { Position, X, Y, Scale, Alpha };

class UiTween {
 public:
  using CompleteCallback = std::function<void()>;

  // Starts the tween in `tweens`. X reads end.x, Y end.y, Alpha end.x; Position and Scale both.
  UiTween(tween::Tweens& tweens, UiHandle<UiObject> object, TweenProperty property, Point end,
          float duration);

  TweenProperty property() const { return property_; }
  Point end() const { return end_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  // Seconds to wait before the tween starts; it reads its start value only then.
  UiTween& SetDelay(float seconds);
  UiTween& OnComplete(CompleteCallback callback);
  bool started() const { return *started_; }
  bool finished() const { return !tween_.IsActive(); }
  UiHandle<UiObject> target() const { return object_; }
  // The library's handle, for what the toolkit does not offer (easing, loops, pausing).
  const tween::TweenHandle& handle() const { return tween_; }

  // Ends the tween: where it is and without the callback, or with complete at its end value
  // and with the callback.
  void Kill(bool complete = false);

 private:
  UiHandle<UiObject> object_;
  TweenProperty property_;
  Point end_;
  float duration_;
  float delay_ = 0;
  std::shared_ptr<bool> started_ = std::make_shared<bool>(false);  // set when it reads its start
  tween::TweenHandle tween_;
};

}  // namespace hearth::uikit

#pragma once
// A timed change of one property of a toolkit object (position, one axis of it, scale or alpha),
// linear in time, after an optional delay. It holds the object by handle, so a disposed object
// simply ends the tween without its callback. The root runs the tweens it starts.
#include <functional>

#include "uikit/point.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

enum class TweenProperty { Position, X, Y, Scale, Alpha };

class UiTween {
 public:
  using CompleteCallback = std::function<void()>;

  // X reads end.x, Y end.y, Alpha end.x; Position and Scale both.
  UiTween(UiHandle<UiObject> object, TweenProperty property, Point end, float duration);

  TweenProperty property() const { return property_; }
  Point end() const { return end_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  // Seconds to wait before the tween starts; it reads its start value only then.
  UiTween& SetDelay(float seconds);
  UiTween& OnComplete(CompleteCallback callback);
  bool started() const { return started_; }
  bool finished() const { return finished_; }
  UiHandle<UiObject> target() const { return object_; }

  // Moves the tween on; at the end the property sits exactly on the end value and the callback
  // runs once.
  void Advance(float seconds);
  // Ends the tween: where it is and without the callback, or with complete at its end value
  // and with the callback.
  void Kill(bool complete = false);

 private:
  Point Read(const UiObject& object) const;
  void Write(UiObject& object, Point value) const;
  void Finish();

  UiHandle<UiObject> object_;
  TweenProperty property_;
  Point start_;
  Point end_;
  float duration_;
  float delay_ = 0;
  float waited_ = 0;
  float elapsed_ = 0;
  bool started_ = false;
  bool finished_ = false;
  CompleteCallback on_complete_;
};

}  // namespace hearth::uikit

#pragma once
// The toolkit's own move of an object to a point over a duration, linear in time. It holds the
// object by handle, so a disposed object simply ends the tween (without its callback).
#include <functional>

#include "uikit/point.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

class MoveTween {
 public:
  using CompleteCallback = std::function<void()>;

  MoveTween(UiHandle<UiObject> object, Point end, float duration, CompleteCallback on_complete);

  bool finished() const { return finished_; }
  Point end() const { return end_; }
  // Moves the object on; at the end it sits exactly on the end point and the callback runs once.
  void Advance(float seconds);
  // Ends the tween where it is, without the callback.
  void Kill() { finished_ = true; }

 private:
  UiHandle<UiObject> object_;
  Point start_;
  Point end_;
  float duration_;
  float elapsed_ = 0;
  bool finished_ = false;
  CompleteCallback on_complete_;
};

}  // namespace hearth::uikit

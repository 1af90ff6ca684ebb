#pragma once
// An on-screen joystick over a toolkit component with the children "Joystick" (the knob button,
// with its "thumb"), "JoystickTouchArea" and "JoystickCenter": a finger dragging on the touch
// area moves the knob inside a circle of `radius` and reports the drag angle through "onMove";
// lifting it tweens the knob home and reports "onEnd". It is itself a toolkit object that owns
// the listeners of those two events (kept by the stage until disposed) and holds its parts by
// handle, so a disposed component leaves it harmless.
#include <memory>
#include <string_view>

#include "uikit/point.h"
#include "uikit/ui_button.h"
#include "uikit/ui_component.h"
#include "uikit/ui_object.h"
#include "uikit/ui_tween.h"

namespace hearth {

class Joystick2 : public uikit::UiObject {
 public:
  static constexpr std::string_view kEventMove = "onMove";
  static constexpr std::string_view kEventEnd = "onEnd";
  static constexpr int kNoTouch = -1;
  static constexpr float kReturnSeconds = 0.3f;

  // Finds the parts of mainUI and listens to its touch area; a missing part is an Error naming it.
  static std::shared_ptr<Joystick2> Create(uikit::UiComponent& mainUI);

  int radius = 150;
  uikit::UiHandle<uikit::UiButton> joystickButton;
  uikit::UiHandle<uikit::UiObject> thumb;
  uikit::UiHandle<uikit::UiObject> touchArea;
  uikit::UiHandle<uikit::UiObject> center;
  uikit::UiHandle<uikit::UiComponent> mainUI;
  float initX = 0, initY = 0;
  float startStageX = 0, startStageY = 0;
  float lastStageX = 0, lastStageY = 0;
  int touchID = kNoTouch;
  std::shared_ptr<uikit::UiTween> tweener;

  // The three touch steps, as the touch area's listeners run them (points in root coordinates).
  void OnTouchBegin(int touch_id, uikit::Point root_point,
                    const std::shared_ptr<uikit::UiObject>& began_on);
  void OnTouchMove(int touch_id, uikit::Point root_point);
  void OnTouchEnd(int touch_id);

 private:
  // A point of the UI root in the main component's own coordinates (the same when the
  // component covers the screen from the origin, as a joystick layer does).
  uikit::Point ToMain(uikit::Point root_point) const;
  static void PlaceCentred(uikit::UiObject& object, uikit::Point centre);
  void SetThumbRotation(float degrees);
  void ReturnHome();
  void FinishReturn();
  void Emit(std::string_view event, std::any data);
};

}  // namespace hearth

/*
 * Turns a touch on the joystick's area into a knob that follows the finger within a circle, and
 * into events carrying the drag's angle in degrees. One touch owns the joystick at a time: its
 * begin puts ring and knob under the finger, its moves shift the knob and emit the move event, and
 * its end releases the joystick, sends the knob home and emits the end event. Stored points are
 * centres in the main component's coordinates, while objects are positioned by their top-left
 * corner, hence the half sizes throughout.
 */
#include "host/gameplay/joystick2.h"

#include <cmath>

#include "engine/error.h"
#include "uikit/ui_root.h"

namespace hearth {

namespace {
constexpr float kJoystickPi = 3.1415927f;
float JoystickDegrees(float radians) {
  return radians * 180 / kJoystickPi;
}

// The object counts as inside itself, and a null object, such as a target that no longer exists,
// counts as outside.
bool JoystickIsInside(const uikit::UiObject* object, const uikit::UiObject* container) {
  for (const uikit::UiObject* up = object; up != nullptr; up = up->parent()) {
    if (up == container) return true;
  }
  return false;
}

template <class T>
uikit::UiHandle<T> JoystickPart(const uikit::UiComponent& parent, std::string_view name) {
  // A missing child and one of the wrong type both end as a null pointer here, so either makes
  // Create throw during setup rather than fail later in a touch.
  auto found = std::dynamic_pointer_cast<T>(parent.GetChild(name).get());
  if (!found)
    throw Error("Joystick2: '{}' has no child '{}' of the expected kind", parent.name(), name);
  return uikit::UiHandle<T>(found);
}
}  // namespace

std::shared_ptr<Joystick2> Joystick2::Create(uikit::UiComponent& main) {
  auto joystick = std::make_shared<Joystick2>();
  joystick->set_name("Joystick2");
  // The call to shared_from_this requires that a shared_ptr already owns main.
  joystick->mainUI = uikit::UiHandle<uikit::UiComponent>(
      std::static_pointer_cast<uikit::UiComponent>(main.shared_from_this()));
  auto button = JoystickPart<uikit::UiButton>(main, "Joystick").get();
  joystick->joystickButton = uikit::UiHandle<uikit::UiButton>(button);
  joystick->thumb = JoystickPart<uikit::UiObject>(*button, "thumb");
  joystick->touchArea = JoystickPart<uikit::UiObject>(main, "JoystickTouchArea");
  auto center = JoystickPart<uikit::UiObject>(main, "JoystickCenter").get();
  joystick->center = center->handle();
  // Home is the centre of the JoystickCenter object as laid out: position 100 and size 80 give
  // 140. It is read once, before any touch moves that object.
  joystick->initX = center->position().x + center->size().x / 2;
  joystick->initY = center->position().y + center->size().y / 2;
  // The selected state is set by hand, on in OnTouchBegin and off in FinishReturn, so a click must
  // not toggle it as well.
  button->set_toggle_on_click(false);

  // The area's listeners hold the joystick weakly: a disposed joystick ignores the touches.
  std::weak_ptr<Joystick2> weak = joystick;
  auto area = joystick->touchArea.get();
  area->AddListener(uikit::kEventTouchBegin, [weak](uikit::UiEvent& e) {
    if (auto self = weak.lock(); self && !self->disposed())
      self->OnTouchBegin(e.touch_id, {e.x, e.y}, e.target.lock());
  });
  area->AddListener(uikit::kEventTouchMove, [weak](uikit::UiEvent& e) {
    if (auto self = weak.lock(); self && !self->disposed())
      self->OnTouchMove(e.touch_id, {e.x, e.y});
  });
  area->AddListener(uikit::kEventTouchEnd, [weak](uikit::UiEvent& e) {
    if (auto self = weak.lock(); self && !self->disposed()) self->OnTouchEnd(e.touch_id);
  });
  return joystick;
}

// If the main component is gone, the point comes back unconverted.
uikit::Point Joystick2::ToMain(uikit::Point root_point) const {
  auto main = mainUI.get();
  return main ? main->TopToLocal(root_point) : root_point;
}

void Joystick2::PlaceCentred(uikit::UiObject& object, uikit::Point centre) {
  object.set_position({centre.x - object.size().x / 2, centre.y - object.size().y / 2});
}

void Joystick2::SetThumbRotation(float degrees) {
  if (auto t = thumb.get()) t->set_rotation(degrees);
}

void Joystick2::OnTouchBegin(int touch_id, uikit::Point root_point,
                             const std::shared_ptr<uikit::UiObject>& began_on) {
  // Further fingers are ignored while one touch holds the joystick.
  if (touchID != kNoTouch) return;
  auto knob = joystickButton.get();
  auto ring = center.get();
  // This check comes before the touch is claimed, so a joystick that has lost its parts stays
  // free.
  if (!knob || !ring) return;
  touchID = touch_id;
  // The knob may still be travelling home from the last drag; that tween would pull it away from
  // the finger.
  if (tweener) {
    tweener->Kill(false);
    tweener.reset();
  }
  const uikit::Point b = ToMain(root_point);
  knob->set_selected(true);
  // The start point stays fixed as the circle's centre for the whole drag, while the last point
  // advances with every move.
  lastStageX = startStageX = b.x;
  lastStageY = startStageY = b.y;
  ring->set_visible(true);
  PlaceCentred(*ring, b);
  PlaceCentred(*knob, b);
  // The horizontal offset goes first here, unlike in the move step.
  SetThumbRotation(JoystickDegrees(std::atan2(b.x - initX, b.y - initY)) + 90);
  // The toolkit already sends a touch's moves and end to the object it began on and up its
  // parents; a capture is needed only for a touch that began elsewhere (else each comes twice).
  auto area = touchArea.get();
  if (area && !JoystickIsInside(began_on.get(), area.get())) {
    if (uikit::UiRoot* root = area->root()) root->CaptureTouch(*area, touch_id);
  }
}

void Joystick2::OnTouchMove(int touch_id, uikit::Point root_point) {
  if (touch_id != touchID) return;
  auto knob = joystickButton.get();
  if (!knob) return;
  const uikit::Point b = ToMain(root_point);
  const float move_x = b.x - lastStageX;
  const float move_y = b.y - lastStageY;
  lastStageX = b.x;
  lastStageY = b.y;
  const uikit::Point knob_at = knob->position();
  // The offset builds on where the knob is, not on where the finger is. With a radius of 100, a
  // knob held at 100 by a finger further out moves to 90 as soon as the finger comes back by 10.
  float off_x = knob_at.x + move_x + knob->size().x / 2 - startStageX;
  float off_y = knob_at.y + move_y + knob->size().y / 2 - startStageY;
  const float rad = std::atan2(off_y, off_x);
  const float deg = JoystickDegrees(rad);
  SetThumbRotation(deg + 90);
  // Each axis is clamped on its own to the circle's extent along the drag's direction.
  const float max_x = static_cast<float>(radius) * std::cos(rad);
  const float max_y = static_cast<float>(radius) * std::sin(rad);
  // Comparing sizes lets one test serve both directions, and the limit brings the sign. With a
  // radius of 100, an offset of (90, 120) has limits of 60 and 80 and becomes (60, 80), which lies
  // on the circle.
  if (std::abs(off_x) > std::abs(max_x)) off_x = max_x;
  if (std::abs(off_y) > std::abs(max_y)) off_y = max_y;
  PlaceCentred(*knob, {startStageX + off_x, startStageY + off_y});
  Emit(kEventMove, deg);
}

void Joystick2::OnTouchEnd(int touch_id) {
  // The second test matters when an end arrives with the kNoTouch value itself while nothing is
  // held.
  if (touch_id == touchID && touchID != kNoTouch) {
    touchID = kNoTouch;
    // The thumb turns to face the way back while the knob travels; FinishReturn sets it to 0 on
    // arrival.
    if (auto t = thumb.get()) t->set_rotation(t->rotation() + 180);
    ReturnHome();
  }
  // This goes out for every touch end on the area, including a finger that never held the
  // joystick. For the holding touch the joystick is already released by now, so a listener sees it
  // free.
  Emit(kEventEnd, {});
}

void Joystick2::ReturnHome() {
  auto knob = joystickButton.get();
  if (!knob) return;
  const uikit::Point home{initX - knob->size().x / 2, initY - knob->size().y / 2};
  uikit::UiRoot* root = knob->root();
  if (root == nullptr) {  // outside a root nothing runs tweens: arrive at once
    knob->set_position(home);
    FinishReturn();
    return;
  }
  // The tween's callback holds the joystick weakly, so a running return doesn't keep it alive.
  std::weak_ptr<UiObject> weak = weak_from_this();
  tweener = root->TweenMove(*knob, home, kReturnSeconds, [weak] {
    if (auto self = std::static_pointer_cast<Joystick2>(weak.lock())) self->FinishReturn();
  });
}

// Runs at the end of the tween, or directly when there is no root. Clearing the tweener first
// leaves the next touch nothing to kill.
void Joystick2::FinishReturn() {
  tweener.reset();
  if (auto knob = joystickButton.get()) knob->set_selected(false);
  SetThumbRotation(0);
  if (auto ring = center.get()) {
    ring->set_visible(true);
    PlaceCentred(*ring, {initX, initY});
  }
}

void Joystick2::Emit(std::string_view event, std::any data) {
  uikit::UiEvent e;
  e.type = std::string(event);
  // The target is a weak reference, so an event that a listener keeps doesn't extend the
  // joystick's life.
  e.target = weak_from_this();
  e.data = std::move(data);
  Dispatch(e);
}

}  // namespace hearth

/*
 * Turns screen touches into UI events, clicks and drags, and runs tweens for the tree's objects.
 * Screen points are divided by the scale factor first, so everything after that works in root
 * units. A touch lives in touches_ from TouchBegin to TouchEnd, and the single drag_ refers to its
 * touch by id. Listeners may call back into the root during a dispatch, so state is copied,
 * cleared or looked up again around it. Tweens move on when AdvanceTweens ticks the shared list.
 */
#include "uikit/ui_root.h"

#include <algorithm>

#include "tween/tweens.h"
#include "uikit/ui_button.h"

namespace hearth::uikit {

UiRoot::UiRoot() : tween_list_(std::make_unique<tween::Tweens>()) {}

UiRoot::~UiRoot() = default;

float UiRoot::ContentScaleFactor(Point design, Point screen, ScreenMatchMode mode) {
  // A side of zero or less gives 1, so the callers that divide by the factor never divide by zero
  // here.
  if (design.x <= 0 || design.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float by_width = screen.x / design.x;
  float by_height = screen.y / design.y;
  switch (mode) {
    case ScreenMatchMode::MatchWidth:
      return by_width;
    case ScreenMatchMode::MatchHeight:
      return by_height;
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // A 1280x720 design on a 1920x1440 screen has factors 1.5 and 2; taking 1.5 makes the root
  // 1280x960, which holds the whole design.
  return std::min(by_width, by_height);
}

void UiRoot::SetContentScale(Point design, Point screen, ScreenMatchMode mode) {
  content_scale_set_ = true;
  design_ = design;
  match_mode_ = mode;
  scale_factor_ = ContentScaleFactor(design, screen, mode);
  set_size({screen.x / scale_factor_, screen.y / scale_factor_});
}

void UiRoot::SetScreenSize(Point screen) {
  if (content_scale_set_) {
    SetContentScale(design_, screen, match_mode_);
    return;
  }
  // The scale factor is still 1 here, so screen and root units are the same.
  set_size(screen);
}

Point UiRoot::ScreenToRoot(Point screen) const {
  return {screen.x / scale_factor_, screen.y / scale_factor_};
}

std::shared_ptr<UiObject> UiRoot::HitTestAt(Point root_point) {
  // The root sits at the screen origin, so root coordinates are its parent's coordinates.
  return HitTest(LocalToParent(root_point));
}

// Climbs the parent chain. An object counts as inside itself, and a null object is inside nothing,
// so a release that hits nothing gives no click.
bool UiRoot::IsInside(const UiObject* object, const UiObject* container) {
  for (const UiObject* up = object; up != nullptr; up = up->parent()) {
    if (up == container) return true;
  }
  return false;
}

void UiRoot::Send(const std::shared_ptr<UiObject>& target, std::string_view type, int touch_id,
                  Point root_point) {
  // Callers pass locked weak pointers and hit results, so a null or disposed target is an ordinary
  // case and the event is dropped.
  if (!target || target->disposed()) return;
  UiEvent event;
  event.type = std::string(type);
  event.target = target;
  event.touch_id = touch_id;
  event.x = root_point.x;
  event.y = root_point.y;
  target->Bubble(event);
}

void UiRoot::TouchBegin(int touch_id, Point screen) {
  Point point = ScreenToRoot(screen);
  auto hit = HitTestAt(point);
  // Stored before the dispatch, so a touch-begin listener can already capture this touch or start
  // a drag with it.
  touches_[touch_id] = Touch{hit, point, point, false, {}};
  touch_target_ = UiHandle<UiObject>(hit);
  Send(hit, kEventTouchBegin, touch_id, point);
}

void UiRoot::TouchMove(int touch_id, Point screen) {
  auto it = touches_.find(touch_id);
  if (it == touches_.end()) return;
  Point point = ScreenToRoot(screen);
  it->second.position = point;
  // The target follows the finger, while the move events still go to the object the touch began
  // on.
  touch_target_ = UiHandle<UiObject>(HitTestAt(point));
  // Listeners may end or begin touches, so the touch is looked up again after each dispatch.
  Send(it->second.began_on.lock(), kEventTouchMove, touch_id, point);
  it = touches_.find(touch_id);
  if (it == touches_.end()) return;
  SendToCaptures(it->second, kEventTouchMove, touch_id, point);
  it = touches_.find(touch_id);
  if (it == touches_.end()) return;
  // Only the touch that owns the drag moves the object; other touches are considered for a new
  // drag only while none is held.
  if (drag_.touch_id == touch_id) {
    FollowDrag(point);
  } else if (!drag_.object) {
    MaybeStartDrag(touch_id, it->second, point);
  }
}

void UiRoot::TouchEnd(int touch_id, Point screen) {
  auto it = touches_.find(touch_id);
  if (it == touches_.end()) return;
  Point point = ScreenToRoot(screen);
  auto began_on = it->second.began_on.lock();
  bool dragged = it->second.dragged;
  // Moved out and erased before any listener runs, so end listeners see the touch as up, and
  // CaptureTouch or StartDrag with this id finds no touch.
  Touch ended = std::move(it->second);
  touches_.erase(it);
  // Captures hear the end before the object the touch began on, the reverse of the order in
  // TouchMove.
  SendToCaptures(ended, kEventTouchEnd, touch_id, point);
  auto hit = HitTestAt(point);
  touch_target_ = UiHandle<UiObject>(hit);
  Send(began_on, kEventTouchEnd, touch_id, point);
  if (drag_.touch_id == touch_id) {
    EndDrag(point);
    return;  // a drag is not a click
  }
  // The end listeners may have disposed the object; Send checks again.
  if (!dragged && began_on && IsInside(hit.get(), began_on.get())) {
    if (on_button_click_) {
      // The nearest button up the chain gets the hook, and outer buttons do not.
      for (UiObject* up = began_on.get(); up != nullptr; up = up->parent()) {
        if (auto* button = dynamic_cast<UiButton*>(up)) {
          on_button_click_(*button);
          break;
        }
      }
    }
    Send(began_on, kEventClick, touch_id, point);
  }
}

// Finds the nearest draggable object, starting with the touched one. Parents are raw pointers, so
// the result is locked through its weak pointer to share ownership.
std::shared_ptr<UiObject> UiRoot::DraggableFrom(std::shared_ptr<UiObject> object) {
  for (UiObject* up = object.get(); up != nullptr; up = up->parent()) {
    if (up->draggable()) return up->weak_from_this().lock();
  }
  return nullptr;
}

void UiRoot::MaybeStartDrag(int touch_id, const Touch& touch, Point point) {
  // Copied: the drag-start listeners may end the touch.
  Point start = touch.start;
  float dx = point.x - start.x;
  float dy = point.y - start.y;
  // Compares squares to avoid a square root: a move of 6 by 8 gives 36 + 64 = 100, which is not
  // below 10 * 10, so the drag starts.
  if (dx * dx + dy * dy < kDragThreshold * kDragThreshold) return;
  auto object = DraggableFrom(touch.began_on.lock());
  if (!object || object.get() == this) return;
  // A drag-start listener may have cancelled the drag or given it to another touch; this step must
  // then move nothing.
  if (!StartDrag(*object, touch_id) || drag_.touch_id != touch_id) return;
  // The object moves by the whole distance since the touch began, not just this step.
  drag_.last = start;
  FollowDrag(point);
}

bool UiRoot::StartDrag(UiObject& object, int touch_id, std::any data) {
  auto it = touches_.find(touch_id);
  if (it == touches_.end() || object.disposed() || &object == this) return false;
  if (!IsInside(&object, this)) return false;
  // There is one drag at a time. The running one is dropped without a drag-end event.
  CancelDrag();
  it->second.dragged = true;
  // Filled in before the event, so a drag-start listener sees the new drag in dragged() and can
  // cancel it.
  drag_ = Drag{object.handle(), touch_id, it->second.position, std::move(data)};
  Send(object.weak_from_this().lock(), kEventDragStart, touch_id, it->second.position);
  // True even when a drag-start listener has already cancelled the drag.
  return true;
}

void UiRoot::FollowDrag(Point point) {
  auto object = drag_.object.get();
  // An object that is gone or was taken out of its parent has no parent coordinates to move in, so
  // the drag is dropped.
  if (!object || object->parent() == nullptr) {
    CancelDrag();
    return;
  }
  // The move in the parent's coordinates, so scaled or rotated parents drag correctly.
  Point from = object->parent()->TopToLocal(drag_.last);
  Point to = object->parent()->TopToLocal(point);
  Point position = object->position();
  object->set_position({position.x + to.x - from.x, position.y + to.y - from.y});
  // Updated before the event, because a listener may cancel or replace the drag and a later write
  // would land in the new one.
  drag_.last = point;
  Send(object, kEventDragMove, drag_.touch_id, point);
}

void UiRoot::EndDrag(Point point) {
  auto object = drag_.object.get();
  // Cleared before any listener runs, so a drag that a drag-end or drop listener starts with
  // another touch is not overwritten. The data stays in ended until the drop.
  Drag ended = std::move(drag_);
  drag_ = Drag{};
  if (!object) return;
  UiEvent end;
  end.type = std::string(kEventDragEnd);
  end.target = object;
  end.touch_id = ended.touch_id;
  end.x = point.x;
  end.y = point.y;
  object->Bubble(end);
  if (end.default_prevented || object->disposed()) return;
  // The dragged object sits under the touch; the drop goes to what lies beneath it.
  bool touchable = object->touchable();
  object->set_touchable(false);
  auto target = HitTestAt(point);
  // Restored to the saved value and not simply to true, since StartDrag also accepts untouchable
  // objects.
  object->set_touchable(touchable);
  if (!target || target->disposed()) return;
  UiEvent drop;
  drop.type = std::string(kEventDrop);
  drop.target = target;
  drop.touch_id = ended.touch_id;
  drop.x = point.x;
  drop.y = point.y;
  drop.data = std::move(ended.data);
  target->Bubble(drop);
}

// Forgets the drag and its data without an event. The object stays where it was dragged to, and
// its touch stays marked as dragged, so the release is still no click.
void UiRoot::CancelDrag() {
  drag_ = Drag{};
}

std::shared_ptr<UiTween> UiRoot::Tween(UiObject& object, TweenProperty property, Point end,
                                       float duration) {
  auto tween = std::make_shared<UiTween>(*tween_list_, object.handle(), property, end, duration);
  tweens_.push_back(tween);
  return tween;
}

std::shared_ptr<UiTween> UiRoot::TweenMove(UiObject& object, Point end, float duration,
                                           UiTween::CompleteCallback on_complete) {
  auto tween = Tween(object, TweenProperty::Position, end, duration);
  tween->OnComplete(std::move(on_complete));
  return tween;
}

void UiRoot::KillTweens(const UiObject& object, bool complete) {
  // A copy, because completion callbacks may start new tweens.
  auto running = tweens_;
  for (auto& tween : running) {
    if (tween->target().weak().lock().get() == &object) tween->Kill(complete);
  }
  // Swept by finished state and not by object, so unfinished tweens that the callbacks just
  // started for the same object stay.
  std::erase_if(tweens_, [](const auto& tween) { return tween->finished(); });
}

bool UiRoot::IsTweening(const UiObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&object](const auto& tween) {
    // A finished tween can stay in the list until the next sweep, so it is skipped here.
    return !tween->finished() && tween->target().weak().lock().get() == &object;
  });
}

void UiRoot::AdvanceTweens(float seconds) {
  tween_list_->Tick(seconds, seconds);
  // Swept after the tick, because completion callbacks may call Tween or KillTweens, which change
  // tweens_ themselves.
  std::erase_if(tweens_, [](const auto& tween) { return tween->finished(); });
}

bool UiRoot::CaptureTouch(UiObject& object, int touch_id) {
  auto it = touches_.find(touch_id);
  if (it == touches_.end() || object.disposed()) return false;
  for (const auto& handle : it->second.captured) {
    // Capturing twice succeeds without a second entry, so the object gets each event once.
    if (handle.get().get() == &object) return true;
  }
  it->second.captured.push_back(object.handle());
  return true;
}

void UiRoot::ReleaseTouch(UiObject& object, int touch_id) {
  auto it = touches_.find(touch_id);
  if (it == touches_.end()) return;
  std::erase_if(it->second.captured,
                [&object](const auto& handle) { return handle.get().get() == &object; });
}

void UiRoot::SendToCaptures(const Touch& touch, std::string_view type, int touch_id, Point point) {
  // A copy, because listeners may capture or release during the dispatch.
  auto captured = touch.captured;
  // An object released during this loop still gets the current event, and one captured during it
  // waits for the next.
  for (const auto& handle : captured) {
    auto object = handle.get();
    if (!object) continue;
    UiEvent event;
    event.type = std::string(type);
    event.target = object;
    event.touch_id = touch_id;
    event.x = point.x;
    event.y = point.y;
    object->Dispatch(event);
  }
}

// Also false before the first touch and once the object that was met is disposed.
bool UiRoot::touch_on_ui() const {
  auto target = touch_target_.get();
  return target && target.get() != this;
}

bool UiRoot::TouchPosition(int touch_id, Point& out) const {
  auto it = touches_.find(touch_id);
  // For an unknown id, out keeps its old value.
  if (it == touches_.end()) return false;
  out = it->second.position;
  return true;
}

}  // namespace hearth::uikit

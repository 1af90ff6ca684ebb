#pragma once
// The top of the UI tree: it maps the screen to the design resolution, finds the object under a
// touch and turns touch begin/move/end into touch and click events. It remembers each touch by
// id and the object under the latest one.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "uikit/ui_component.h"
#include "uikit/ui_tween.h"

namespace hearth::tween {
class Tweens;
}

namespace hearth::uikit {

class UiButton;

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class UiRoot : public UiComponent {
 public:
  UiRoot();
  ~UiRoot() override;

  // The factor from design units to screen pixels: by width, by height, or the smaller of both
  // so the whole design fits. The root's size becomes the screen in design units.
  static float ContentScaleFactor(Point design, Point screen, ScreenMatchMode mode);
  void SetContentScale(Point design, Point screen, ScreenMatchMode mode);
  float content_scale_factor() const { return scale_factor_; }
  bool content_scale_set() const { return content_scale_set_; }
  // The screen as it is now: before a content scale is set the root is the screen itself;
  // afterwards the same design and mode are fitted to the new screen.
  void SetScreenSize(Point screen);
  Point ScreenToRoot(Point screen) const;

  // Called when a touch clicks a button (the object clicked, or the button it lies in), before
  // the click reaches its listeners: where the host plays the global button-click sound.
  void set_on_button_click(std::function<void(UiButton&)> hook) {
    on_button_click_ = std::move(hook);
  }

  // The deepest visible, touchable object at a point in root coordinates; the root itself when
  // nothing else is there.
  std::shared_ptr<UiObject> HitTestAt(Point root_point);

  // Screen coordinates. The object a touch began on keeps receiving its move and end events;
  // a click follows the end when the touch is released over that object or inside it.
  void TouchBegin(int touch_id, Point screen);
  void TouchMove(int touch_id, Point screen);
  void TouchEnd(int touch_id, Point screen);

  // A captured touch also sends its move and end events to object (its own listeners only),
  // wherever the touch goes. Captures end with the touch.
  bool CaptureTouch(UiObject& object, int touch_id);
  void ReleaseTouch(UiObject& object, int touch_id);

  // Touch moves beyond this distance (root units) turn a touch on a draggable object into a drag.
  static constexpr float kDragThreshold = 10;
  // Makes object follow touch_id until it ends; data travels to the drop target. A touch that
  // is not down, or an object outside this root, starts nothing. A drag-end listener that
  // prevents the default keeps the root from delivering the drop itself.
  bool StartDrag(UiObject& object, int touch_id, std::any data = {});
  void CancelDrag();
  UiHandle<UiObject> dragged() const { return drag_.object; }

  // Starts a tween of object in the root's own tween list; it runs while AdvanceTweens is called
  // and the root keeps it until it finishes. The caller may keep the tween to give it a delay or
  // a callback, or to kill it.
  std::shared_ptr<UiTween> Tween(UiObject& object, TweenProperty property, Point end,
                                 float duration);
  std::shared_ptr<UiTween> TweenMove(UiObject& object, Point end, float duration,
                                     UiTween::CompleteCallback on_complete = {});
  // Kills every running tween of object; with complete they jump to their ends and call back.
  void KillTweens(const UiObject& object, bool complete = false);
  bool IsTweening(const UiObject& object) const;
  void AdvanceTweens(float seconds);
  std::size_t running_tweens() const { return tweens_.size(); }

  // The object under the latest touch event, or null.
  UiHandle<UiObject> touch_target() const { return touch_target_; }
  // Whether the latest touch event met an object other than the root itself.
  bool touch_on_ui() const;
  // Root coordinates of a touch that is down, or false for an unknown id.
  bool TouchPosition(int touch_id, Point& out) const;
  // The object that last asked for focus while under this root; null once it is disposed.
  UiHandle<UiObject> focus() const { return focus_; }
  void SetFocus(UiObject& object) { focus_ = object.handle(); }
  bool touch_down(int touch_id) const { return touches_.count(touch_id) != 0; }
  bool any_touch_down() const { return !touches_.empty(); }

 private:
  std::function<void(UiButton&)> on_button_click_;
  struct Touch {
    std::weak_ptr<UiObject> began_on;
    Point position;
    Point start;
    bool dragged = false;  // once a touch drags, its release is no click
    std::vector<UiHandle<UiObject>> captured;
  };
  struct Drag {
    UiHandle<UiObject> object;
    int touch_id = -1;
    Point last;
    std::any data;
  };
  static std::shared_ptr<UiObject> DraggableFrom(std::shared_ptr<UiObject> object);
  void MaybeStartDrag(int touch_id, const Touch& touch, Point point);
  void FollowDrag(Point point);
  void EndDrag(Point point);
  void SendToCaptures(const Touch& touch, std::string_view type, int touch_id, Point point);
  void Send(const std::shared_ptr<UiObject>& target, std::string_view type, int touch_id,
            Point root_point);
  static bool IsInside(const UiObject* object, const UiObject* container);

  float scale_factor_ = 1;
  bool content_scale_set_ = false;
  Point design_;
  ScreenMatchMode match_mode_ = ScreenMatchMode::MatchWidthOrHeight;
  std::map<int, Touch> touches_;
  UiHandle<UiObject> touch_target_;
  UiHandle<UiObject> focus_;
  Drag drag_;
  std::unique_ptr<tween::Tweens> tween_list_;     // runs the tweens below
  std::vector<std::shared_ptr<UiTween>> tweens_;  // by object; finished ones leave at each pass
};

}  // namespace hearth::uikit

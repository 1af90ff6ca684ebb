#pragma once
// What a listener receives: the event's name, the object it started at, the object now handling
// it, the touch that caused it (in root coordinates) and a flag that stops the bubbling.
#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace hearth::uikit {

class UiObject;

inline constexpr std::string_view kEventTouchBegin = "onTouchBegin";
inline constexpr std::string_view kEventTouchMove = "onTouchMove";
inline constexpr std::string_view kEventTouchEnd = "onTouchEnd";
inline constexpr std::string_view kEventClick = "onClick";
inline constexpr std::string_view kEventDragStart = "onDragStart";
inline constexpr std::string_view kEventDragMove = "onDragMove";
inline constexpr std::string_view kEventDragEnd = "onDragEnd";
inline constexpr std::string_view kEventDrop = "onDrop";

struct UiEvent {
  std::string type;
  std::weak_ptr<UiObject> target;  // where the event started
  std::weak_ptr<UiObject> sender;  // the object whose listeners run now
  int touch_id = -1;
  float x = 0;
  float y = 0;
  bool stopped = false;
  bool default_prevented = false;  // what the toolkit would do after the listeners is skipped
  std::any data;                   // a drop carries the drag's payload
  void StopPropagation() { stopped = true; }
  void PreventDefault() { default_prevented = true; }
};

}  // namespace hearth::uikit

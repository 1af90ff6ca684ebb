#include "lua/uikit/event_names.h"

#include <array>
#include <utility>

#include "uikit/ui_event.h"

namespace hearth::lua::uikit {

namespace {
namespace kit = hearth::uikit;

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kNames{{
    {"click", kit::kEventClick},
    {"touchBegin", kit::kEventTouchBegin},
    {"touchMove", kit::kEventTouchMove},
    {"touchEnd", kit::kEventTouchEnd},
    {"dragStart", kit::kEventDragStart},
    {"dragMove", kit::kEventDragMove},
    {"dragEnd", kit::kEventDragEnd},
    {"drop", kit::kEventDrop},
}};
}  // namespace

std::string_view ToolkitEventName(std::string_view script_name) {
  for (const auto& [script, toolkit] : kNames) {
    if (script == script_name) return toolkit;
  }
  return script_name;
}

std::string_view ScriptEventName(std::string_view toolkit_name) {
  for (const auto& [script, toolkit] : kNames) {
    if (toolkit == toolkit_name) return script;
  }
  return toolkit_name;
}

}  // namespace hearth::lua::uikit

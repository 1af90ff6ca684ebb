#pragma once
// The names scripts give the toolkit's events ("click", "touchBegin", "touchMove", "touchEnd",
// "dragStart", "dragMove", "dragEnd", "drop") and the toolkit's own; any other name is an event
// of the script's own and passes unchanged both ways.
#include <string_view>

namespace hearth::lua::uikit {

std::string_view ToolkitEventName(std::string_view script_name);
std::string_view ScriptEventName(std::string_view toolkit_name);

}  // namespace hearth::lua::uikit

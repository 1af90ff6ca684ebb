#pragma once
// A script function as a toolkit callback without arguments (a tween's or a transition's
// completion, a controller's change): an error in the script is logged instead of unwinding
// through the toolkit.
#include <functional>
#include <string_view>

#include "engine/log.h"
#include "lua/function.h"

namespace hearth::lua::uikit {

// Empty for an empty function.
std::function<void()> ScriptCallback(lua::Function<void()> function, engine::Logger& log,
                                     std::string_view what);

}  // namespace hearth::lua::uikit

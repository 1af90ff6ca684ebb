#include "lua/uikit/script_callback.h"

#include <string>

#include "lua/error.h"
#include "lua/script_errors.h"
#include "lua/stack.h"

namespace hearth::lua::uikit {

std::function<void()> ScriptCallback(lua::Function<void()> function, engine::Logger& log,
                                     std::string_view what) {
  if (!function) return {};
  return [function = std::move(function), log = &log, what = std::string(what)] {
    try {
      function();
    } catch (const lua::Error& e) {
      lua::ReportScriptError(function.ref(), *log, what, e);
    }
  };
}

}  // namespace hearth::lua::uikit

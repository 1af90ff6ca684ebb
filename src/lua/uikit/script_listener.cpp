#include "lua/uikit/script_listener.h"

#include <fmt/format.h>

#include <string>

#include "lua/error.h"
#include "lua/script_errors.h"
#include "lua/stack.h"
#include "lua/uikit/event_names.h"

namespace hearth::lua::uikit {

void ScriptListener::operator()(hearth::uikit::UiEvent& event) const {
  auto copy = std::make_shared<hearth::uikit::UiEvent>(event);
  try {
    function_(copy);
  } catch (const lua::Error& e) {
    ReportScriptError(function_.ref(), *log_,
                      fmt::format("UI event listener for {}", ScriptEventName(event.type)), e);
  }
  event.stopped = event.stopped || copy->stopped;
  event.default_prevented = event.default_prevented || copy->default_prevented;
}

bool ScriptListener::Calls(const hearth::uikit::UiObject::Listener& listener,
                           const Function& function) {
  const auto* script = listener.target<ScriptListener>();
  return script != nullptr && script->function_ == function;
}

}  // namespace hearth::lua::uikit

#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_events.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/ui_forms_lua.h"

namespace hearth::lua::platform {

void RegisterUIFormEventArgs(State& state, engine::Engine&) {
  ReadOnlyEventArgsClass<framework::OpenUIFormSuccessEventArgs>(state, "OpenUIFormSuccessEventArgs",
                                                                "A UI form has opened");
  ReadOnlyEventArgsClass<framework::OpenUIFormFailureEventArgs>(state, "OpenUIFormFailureEventArgs",
                                                                "A UI form could not be opened");
  ReadOnlyEventArgsClass<framework::CloseUIFormCompleteEventArgs>(
      state, "CloseUIFormCompleteEventArgs", "A UI form has closed");
}

}  // namespace hearth::lua::platform

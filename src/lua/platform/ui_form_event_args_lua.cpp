#include "framework/ui_forms/close_ui_form_complete_event_args.h"
#include "framework/ui_forms/open_ui_form_failure_event_args.h"
#include "framework/ui_forms/open_ui_form_success_event_args.h"
#include "framework/ui_forms/ui_form.h"
#include "lua/class.h"
#include "lua/platform/ui_forms_lua.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth::lua::platform {

namespace {
template <class E>
ScriptUserData UserDataOf(const E& args) {
  return {args.UserData};
}

void RegisterSuccess(State& state) {
  using E = framework::OpenUIFormSuccessEventArgs;
  Class<E>(state, "OpenUIFormSuccessEventArgs", "A UI form has opened")
      .Base<framework::GameEventArgs>()
      .StaticProperty("EventId", &E::EventId, "the event id of this class (fixed for the run)")
      .Property(
          "UIForm", [](const E& e) { return e.UIForm; }, "the form, or nil once destroyed")
      .Property(
          "Duration", [](const E& e) { return e.Duration; },
          "seconds its template took to load (0 when taken from the pool)")
      .Property("UserData", &UserDataOf<E>, "the open's user data");
}

void RegisterFailure(State& state) {
  using E = framework::OpenUIFormFailureEventArgs;
  Class<E>(state, "OpenUIFormFailureEventArgs", "A UI form could not be opened")
      .Base<framework::GameEventArgs>()
      .StaticProperty("EventId", &E::EventId, "the event id of this class (fixed for the run)")
      .Property(
          "SerialId", [](const E& e) { return e.SerialId; },
          "the open's serial id (-1 when refused before one was given)")
      .Property(
          "UIFormAssetName", [](const E& e) { return e.UIFormAssetName; }, "the form's asset")
      .Property(
          "UIGroupName", [](const E& e) { return e.UIGroupName; }, "the group asked for")
      .Property(
          "PauseCoveredUIForm", [](const E& e) { return e.PauseCoveredUIForm; },
          "the open's pause rule")
      .Property(
          "ErrorMessage", [](const E& e) { return e.ErrorMessage; }, "why it failed")
      .Property("UserData", &UserDataOf<E>, "the open's user data");
}

void RegisterCloseComplete(State& state) {
  using E = framework::CloseUIFormCompleteEventArgs;
  Class<E>(state, "CloseUIFormCompleteEventArgs", "A UI form has closed")
      .Base<framework::GameEventArgs>()
      .StaticProperty("EventId", &E::EventId, "the event id of this class (fixed for the run)")
      .Property(
          "SerialId", [](const E& e) { return e.SerialId; }, "the form's serial id")
      .Property(
          "UIFormAssetName", [](const E& e) { return e.UIFormAssetName; }, "the form's asset")
      .Property(
          "UIGroup", [](const E& e) { return e.UIGroup; }, "the name of the form's group")
      .Property("UserData", &UserDataOf<E>, "the close's user data");
}
}  // namespace

void RegisterUIFormEventArgs(State& state, engine::Engine&) {
  RegisterSuccess(state);
  RegisterFailure(state);
  RegisterCloseComplete(state);
}

}  // namespace hearth::lua::platform

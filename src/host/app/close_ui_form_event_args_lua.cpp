/*
 * Binds the closed-window event to Lua through the shared EventArgsClass helper, so scripts can
 * read its fields or fill one themselves.
 */
#include "host/app/app_lua.h"
#include "host/app/close_ui_form_event_args.h"
#include "host/app/event_args_lua.h"

namespace hearth {

void RegisterCloseUIFormEventArgsScript(lua::State& state, engine::Engine&) {
  using E = CloseUIFormEventArgs;
  // The object is pooled, so a handler should copy what it needs: UIAssetName and UserData are
  // empty once Clear has run.
  EventArgsClass<E>(state, "CloseUIFormEventArgs", "A window closed")
      .Field("SerialId", &E::SerialId, "the window's serial id")
      .Field("GroupName", &E::GroupName, "the window's group")
      .Field("UIAssetName", &E::UIAssetName, "the window's asset name")
      .Field("UserData", &E::UserData, "the value passed along")
      .Method("Fill", &E::Fill, "Fill(uiAssetName, serialId, groupname, userData): returns self");
}

}  // namespace hearth

/*
 * Adds the window's id, asset name and passed value to the shared event-argument class for Lua.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/open_ui_form_start_event_args.h"

namespace hearth {

void RegisterOpenUIFormStartEventArgsScript(lua::State& state, engine::Engine&) {
  using E = OpenUIFormStartEventArgs;
  // Clear resets all three fields, so a reused instance brings nothing over from the window it
  // last described.
  EventArgsClass<E>(state, "OpenUIFormStartEventArgs", "A window starts to open")
      .Field("SerialId", &E::SerialId, "the window's serial id (-1 after Clear)")
      .Field("UIAssetName", &E::UIAssetName, "the window's asset name")
      .Field("UserData", &E::UserData, "the value passed when opening")
      .Method("Fill", &E::Fill, "Fill(SerialId, uiAssetName, userData): returns self");
}

}  // namespace hearth

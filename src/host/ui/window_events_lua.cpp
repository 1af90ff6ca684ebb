/*
 * Registers the three window events as script classes, each with the help text that spells out its
 * Fill arguments.
 */
#include "host/ui/ui_windows_lua.h"
#include "host/ui/window_events.h"
#include "lua/platform/event_args_lua.h"

namespace hearth {

void RegisterWindowEventArgsScript(lua::State& state, engine::Engine&) {
  using lua::platform::EventArgsClass;
  // This event declares no kFillOrder; its Fill arguments simply follow the order of Fields().
  EventArgsClass<OpenUIFormStartEventArgs>(state, "OpenUIFormStartEventArgs",
                                           "A window starts to open",
                                           "Fill(SerialId, uiAssetName, userData): returns self");
  // Here the script order differs from the field order: kFillOrder starts with 2, 3, 4, 0, so
  // uiAssetName belongs to field 2 and serialId, the fourth argument, to field 0.
  EventArgsClass<GetOrCreateWindowEventArgs>(
      state, "GetOrCreateWindowEventArgs", "A window's toolkit window was fetched or created",
      "Fill(uiAssetName, windowName, window, serialId, groupname, userData): returns self");
  EventArgsClass<CloseUIFormEventArgs>(
      state, "CloseUIFormEventArgs", "A window closed",
      "Fill(uiAssetName, serialId, groupname, userData): returns self");
}

}  // namespace hearth

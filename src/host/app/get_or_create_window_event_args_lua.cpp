/*
 * Describes the event to Lua by starting from the shared event-argument class and chaining on this
 * event's own fields and its Fill method.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/get_or_create_window_event_args.h"

namespace hearth {

void RegisterGetOrCreateWindowEventArgsScript(lua::State& state, engine::Engine&) {
  using E = GetOrCreateWindowEventArgs;
  // The fields bind straight to the members, so an acquired instance can still show the previous
  // use's SerialId, GroupName and WindowName until Fill runs.
  EventArgsClass<E>(state, "GetOrCreateWindowEventArgs",
                    "A window's toolkit window was fetched or created")
      .Field("SerialId", &E::SerialId, "the owning window's serial id")
      .Field("GroupName", &E::GroupName, "the owning window's group")
      .Field("UIAssetName", &E::UIAssetName, "the owning window's asset name")
      .Field("WindowName", &E::WindowName, "the toolkit window's name")
      .Field("Window", &E::Window, "the toolkit window")
      .Field("UserData", &E::UserData, "the value passed along")
      .Method("Fill", &E::Fill,
              "Fill(uiAssetName, windowName, window, serialId, groupname, userData): returns self");
}

}  // namespace hearth

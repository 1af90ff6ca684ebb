/*
 * Describes UINativeComponent to the script layer and hangs it on the client app. Opening and
 * closing bind straight to the C++ methods, while the two properties go through getters, so a
 * script sees the component's state at the moment it reads them.
 */
#include <string>

#include "host/app/client_app_lua.h"
#include "host/ui/ui_lua.h"
#include "host/ui/ui_native_component.h"
#include "lua/class.h"
#include "lua/table.h"

namespace hearth {

namespace {
using C = UINativeComponent;

lua::Table OpenWindows(lua::State& state, const C& c) {
  lua::Table windows = lua::Table::New(state.get());
  // The table is a fresh one filled by id, so a script that clears an entry changes its own table
  // and closes no window.
  for (const auto& [id, window] : c.UIGroup) windows.RawSet(id, window);
  return windows;
}
}  // namespace

void RegisterUINativeComponentScript(lua::State& state, engine::Engine&) {
  lua::Class<C>(state, "UINativeComponent",
                "Opens and closes native windows, the templates of the built-in resources")
      .Base<framework::FrameworkComponent>()
      .Field("uixml", &C::uixml, "the localization dictionary parsed at every open, or nil")
      .Property(
          "UIGroup", [&state](const C& c) { return OpenWindows(state, c); },
          "a table of the open windows (scene objects) by id")
      .Property(
          "m_ID", [](const C& c) { return c.m_ID; }, "the last id handed out")
      .Method("OpenUIForm", &C::OpenUIForm, {"uiAssetName"},
              "the window's id, or -1 when the template cannot be opened (logged)")
      .Method("CloseUIForm", &C::CloseUIForm, {"id"},
              "destroys that window; an id that is not open does nothing");
  // UiSubsystem declares the component under this same name, so a rename has to cover both.
  RegisterClientAppEntry<UINativeComponent>(state, "UINative",
                                            "the native windows (UINativeComponent)");
}

}  // namespace hearth

/*
 * Lets Lua scripts build the child bindings of a window: the constructor gives an empty record,
 * whose two strings are then set as fields.
 */
#include "host/ui/injection.h"
#include "host/ui/ui_windows_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterInjectionScript(lua::State& state, engine::Engine&) {
  using I = Injection;
  lua::Class<I>(state, "Injection", "One child binding of a window")
      .Constructor<>("an empty binding")
      .Field("VariableName", &I::VariableName, "the script variable to set")
      .Field("ComponentName", &I::ComponentName,
             "the path of child names, separated by \".\", from the window to the UI object");
}

}  // namespace hearth

/*
 * Exposes UIInjection to the scripts with an empty constructor and direct access to its fields, so
 * a script can build the bindings that UILogic applies when it creates a window.
 */
#include "host/ui/ui_injection.h"
#include "host/ui/ui_windows_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterUIInjectionScript(lua::State& state, engine::Engine&) {
  using I = UIInjection;
  lua::Class<I>(state, "UIInjection", "The bindings of one window of a script-bound window")
      .Constructor<>("an empty set of bindings")
      .Field("WindowName", &I::WindowName, "the script variable that receives the whole window")
      .Field("ComponentName", &I::ComponentName, "the window (package component) it applies to")
      .Field("injections", &I::injections, "the child bindings (an array of Injection)");
}

}  // namespace hearth

/*
 * Exposes DebugUILogic to Lua with UINativeLogic as its base class, adding no script members of
 * its own.
 */
#include "host/ui/debug_ui_logic.h"
#include "host/ui/ui_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterDebugUILogicScript(lua::State& state, engine::Engine&) {
  lua::Class<DebugUILogic>(state, "DebugUILogic",
                           "A native window whose \"Main\" object is built and never shown")
      .Base<UINativeLogic>();
}

}  // namespace hearth

/*
 * Binds ProcedureLua to the Lua state as a subclass of ProcedureBase, with isDone as its own
 * field; luaOnUpdate is not bound here.
 */
#include "host/startup/procedure_lua.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedureLuaScript(lua::State& state, engine::Engine&) {
  lua::Class<ProcedureLua>(state, "ProcedureLua",
                           "Runs the main script, then calls OnGameUpdate every update")
      .Base<ProcedureBase>()
      .Field("isDone", &ProcedureLua::isDone, "set once the main script has run");
}

}  // namespace hearth

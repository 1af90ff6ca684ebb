/*
 * Binds ProcedurePCLua to the Lua state as a subclass of ProcedureBase; isDone is the member that
 * OnUpdate tests before handing over.
 */
#include "host/startup/procedure_pc_lua.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedurePCLuaScript(lua::State& state, engine::Engine&) {
  lua::Class<ProcedurePCLua>(state, "ProcedurePCLua",
                             "Development entrance: plain scripts from the Lua/ folder on disk")
      .Base<ProcedureBase>()
      .Field("isDone", &ProcedurePCLua::isDone, "set once the script folder has been read");
}

}  // namespace hearth

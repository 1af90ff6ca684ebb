/*
 * Binds ProcedurePreLoad to the Lua state as a subclass of ProcedureBase; only isDone is added,
 * while the list helpers stay on the C++ side.
 */
#include "host/startup/procedure_pre_load.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedurePreLoadScript(lua::State& state, engine::Engine&) {
  lua::Class<ProcedurePreLoad>(state, "ProcedurePreLoad",
                               "Preloads the listed assets and decrypts the game scripts")
      .Base<ProcedureBase>()
      .Field("isDone", &ProcedurePreLoad::isDone, "every asset is in; ProcedureLua comes next");
}

}  // namespace hearth

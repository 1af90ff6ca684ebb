/*
 * Registers the common base class of the start-up procedures with scripts; UseNative is virtual,
 * so reading it gives the answer of the concrete procedure.
 */
#include "host/startup/procedure_base.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedureBaseScript(lua::State& state, engine::Engine&) {
  lua::Class<ProcedureBase>(state, "ProcedureBase", "Base of the host's start-up procedures")
      .Base<framework::ProcedureBase>()
      .Property("UseNative", &ProcedureBase::UseNative,
                "whether the procedure runs on the native start-up path");
}

}  // namespace hearth

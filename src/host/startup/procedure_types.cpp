#include "host/startup/procedure_types.h"

#include "framework/procedure_owner.h"
#include "host/startup/procedure_lua.h"
#include "host/startup/procedure_pc_lua.h"

namespace hearth {

void RegisterProcedureTypes(framework::ProcedureTypes& types) {
  types.Register<ProcedureLua>("ProcedureLua");
  types.Register<ProcedurePCLua>("ProcedurePCLua");
}

}  // namespace hearth

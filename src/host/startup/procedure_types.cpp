/*
 * Fills a ProcedureTypes registry with one pair of name and class for each start-up procedure, so
 * that a procedure can be picked by a string.
 */
#include "host/startup/procedure_types.h"

#include "framework/core/procedure_owner.h"
#include "host/startup/procedure_editor_mode.h"
#include "host/startup/procedure_launch.h"
#include "host/startup/procedure_lua.h"
#include "host/startup/procedure_package_mode.h"
#include "host/startup/procedure_pc_lua.h"
#include "host/startup/procedure_pre_load.h"
#include "host/startup/procedure_updatable_mode.h"

namespace hearth {

// The names are plain strings that the compiler does not tie to the classes, so a renamed class
// needs its string looked at too.
void RegisterProcedureTypes(framework::ProcedureTypes& types) {
  types.Register<ProcedureLaunch>("ProcedureLaunch");
  types.Register<ProcedureUpdatableMode>("ProcedureUpdatableMode");
  types.Register<ProcedurePackageMode>("ProcedurePackageMode");
  types.Register<ProcedureEditorMode>("ProcedureEditorMode");
  types.Register<ProcedurePreLoad>("ProcedurePreLoad");
  types.Register<ProcedureLua>("ProcedureLua");
  types.Register<ProcedurePCLua>("ProcedurePCLua");
}

}  // namespace hearth

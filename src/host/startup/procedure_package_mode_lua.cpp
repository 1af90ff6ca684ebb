/*
 * Binds ProcedurePackageMode to the Lua state as a subclass of ProcedureBase; scripts see the same
 * IsDone that OnUpdate polls before changing to preload.
 */
#include "host/startup/procedure_package_mode.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedurePackageModeScript(lua::State& state, engine::Engine&) {
  lua::Class<ProcedurePackageMode>(state, "ProcedurePackageMode",
                                   "Reads the packs shipped in the application, then preload")
      .Base<ProcedureBase>()
      .Field("IsDone", &ProcedurePackageMode::IsDone, "the packaged resources are initialised");
}

}  // namespace hearth

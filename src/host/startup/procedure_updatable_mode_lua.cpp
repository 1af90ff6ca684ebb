#include "host/startup/procedure_updatable_mode.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterProcedureUpdatableModeScript(lua::State& state, engine::Engine&) {
  using P = ProcedureUpdatableMode;
  lua::Class<P>(state, "ProcedureUpdatableMode",
                "Version check, application-update offer and resource update")
      .Base<ProcedureBase>()
      .Field("MaxLength", &P::MaxLength, "total bytes to download, from the resource check")
      .Field("CurLenght", &P::CurLenght, "bytes downloaded so far in this update")
      .Field("TotalLengthStr", &P::TotalLengthStr, "MaxLength as text, e.g. \"3.0MB\"")
      .Field("versionInfo", &P::versionInfo, "the parsed version file, or nil before it arrived")
      .Field("IsDone", &P::IsDone, "changes to preload at the next update");
}

}  // namespace hearth

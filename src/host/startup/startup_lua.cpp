#include "host/startup/startup_lua.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

constexpr Registration kStartupRegistrations[] = {
    &RegisterAssetScript,
    &RegisterResourceVersionInfoScript,
    &RegisterBaseResourceUpdateSettingScript,
    &RegisterAndroidResourceUpdateSettingScript,
    &RegisterIOSResourceUpdateSettingScript,
    &RegisterWindowsResourceUpdateSettingScript,
    &RegisterProcedureLaunchScript,
    &RegisterProcedureUpdatableModeScript,
    &RegisterProcedurePackageModeScript,
    &RegisterProcedureEditorModeScript,
    &RegisterProcedurePreLoadScript,
    &RegisterPreLoadComponentScript,
};
}  // namespace

void RegisterStartupScriptApi(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kStartupRegistrations) registration(state, engine);
}

}  // namespace hearth

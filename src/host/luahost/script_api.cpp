#include "host/luahost/script_api.h"

#include "host/net/net_lua.h"
#include "host/sdk/sdk_lua.h"
#include "host/services/services_lua.h"
#include "host/startup/startup_lua.h"
#include "host/ui/ui_helpers_lua.h"
#include "host/ui/ui_lua.h"
#include "host/ui/ui_windows_lua.h"
#include "lua/platform/platform_api.h"
#include "lua/state.h"
#include "lua/uikit/uikit_lua.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

// Bases before the classes that derive from them, so every class finds its base's members.
constexpr Registration kHostRegistrations[] = {
    &RegisterClientAppScript,
    &RegisterAssetUtilityScript,
    &RegisterLuaEventArgsScript,
    &RegisterLuaInitCompleteEventArgsScript,
    &RegisterLuaInitProgressEventArgsScript,
    &RegisterLuaLoadScriptsCompleteEventArgsScript,
    &RegisterLuaLoadScriptsAllCompleteEventArgsScript,
    &RegisterPreLoadCompleteEventArgsScript,
    &RegisterPreLoadAllCompleteEventArgsScript,
    &RegisterQualityChangeEventArgsScript,
    &RegisterOpenUIFormStartEventArgsScript,
    &RegisterGetOrCreateWindowEventArgsScript,
    &RegisterCloseUIFormEventArgsScript,
    &RegisterProcedureBaseScript,
    &RegisterProcedureLuaScript,
    &RegisterProcedurePCLuaScript,
    &RegisterStartupScriptApi,
    &RegisterLuaComponentScript,
    &RegisterCryptUtilityScript,
    &RegisterTimerHelperScript,
    &RegisterTimerComponentScript,
    &RegisterMathUtilltyScript,
    &RegisterColorUtilityScript,
    &RegisterYieldHelperScript,
    &RegisterEngineExtensionScript,
    &RegisterServicesScriptApi,
    &RegisterNetScriptApi,
    &RegisterUiScriptApi,
    &RegisterUiWindowsScriptApi,
    &RegisterSdkScriptApi,
    &RegisterUiHelpersScriptApi,
};
}  // namespace

void RegisterScriptApi(lua::State& state, engine::Engine& engine) {
  lua::platform::Register(state, engine);
  lua::uikit::Register(state, engine);
  for (Registration registration : kHostRegistrations) registration(state, engine);
}

}  // namespace hearth

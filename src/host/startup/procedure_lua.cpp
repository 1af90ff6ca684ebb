/*
 * Starts the Lua main script and then passes each update on to the script's global update
 * function. OnEnter prepares Lua, runs the main module, fetches the function and sets isDone last,
 * so if the component is missing or the script fails, OnUpdate has nothing to call.
 */
#include "host/startup/procedure_lua.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "framework/core/procedure_owner.h"
#include "host/app/client_app.h"
#include "host/app/startup_timings.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_contract.h"
#include "lua/error.h"
#include "lua/script_errors.h"

namespace hearth {

void ProcedureLua::OnEnter(framework::ProcedureOwner& owner) {
  LuaComponent* lua = ClientApp::Get<LuaComponent>();
  engine::Engine& engine = owner.engine();
  if (lua == nullptr) {
    engine.log().Error("ProcedureLua: there is no Lua component");
    return;
  }
  lua->InitLua();
  try {
    // The scope lies inside the try block, so the timing covers StartLua alone and also ends when
    // it throws.
    StartupTimings::Scope timing(StartupTimings::Of(engine), StartupTimings::kMainScript);
    lua->StartLua(std::string(ScriptContract::kMainModule));
  } catch (const lua::Error& e) {
    // The game does nothing further; a run without a player at the keys ends here.
    lua->errors().Report("the main script failed", e);
    if (engine.application().isBatchMode()) QuitApplication(engine, kStartupFailedExitCode);
    return;
  }
  // Looked up only after the main script has run, since that script defines the function.
  luaOnUpdate =
      ScriptContract::GetFunction<void(float, float)>(lua->Env(), ScriptContract::kOnGameUpdate);
  // A reloaded main script defines the update anew.
  mainReload_.Bind(*lua, LuaComponent::GameScriptKey(std::string(ScriptContract::kMainModule)),
                   [this] {
                     // The Lua component is looked up again at reload time instead of being
                     // captured from OnEnter.
                     if (LuaComponent* host = ClientApp::Get<LuaComponent>())
                       luaOnUpdate = ScriptContract::GetFunction<void(float, float)>(
                           host->Env(), ScriptContract::kOnGameUpdate);
                   });
  isDone = true;
}

void ProcedureLua::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                            float realElapseSeconds) {
  // An empty luaOnUpdate is skipped, so a main script without an update function causes no error
  // here.
  if (!isDone || !luaOnUpdate) return;
  try {
    luaOnUpdate(elapseSeconds, realElapseSeconds);
  } catch (const lua::Error& e) {
    // This update fails; the next one calls the script again.
    lua::ReportScriptError(luaOnUpdate.ref(), owner.engine().log(),
                           fmt::format("global {}", ScriptContract::kOnGameUpdate), e);
  }
}

}  // namespace hearth

#include "host/startup/procedure_lua.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "framework/core/procedure_owner.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_contract.h"
#include "lua/error.h"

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
    lua->StartLua(std::string(ScriptContract::kMainModule));
  } catch (const lua::Error& e) {
    // The game does nothing further; a run without a player at the keys ends here.
    engine.log().Exception(fmt::format("the main script failed: {}", e.what()), e.traceback());
    if (engine.application().isBatchMode()) QuitApplication(engine, kStartupFailedExitCode);
    return;
  }
  luaOnUpdate =
      ScriptContract::GetFunction<void(float, float)>(lua->Env(), ScriptContract::kOnGameUpdate);
  isDone = true;
}

void ProcedureLua::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                            float realElapseSeconds) {
  if (!isDone || !luaOnUpdate) return;
  try {
    luaOnUpdate(elapseSeconds, realElapseSeconds);
  } catch (const lua::Error& e) {
    // This update fails; the next one calls the script again.
    owner.engine().log().Exception(e.what(), e.traceback());
  }
}

}  // namespace hearth

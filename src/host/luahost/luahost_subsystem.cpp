/*
 * Describes the Lua host to the application as a Subsystem holding two callbacks, one registering
 * the component and one its script classes. RegisterScriptApi calls the second for each installed
 * subsystem.
 */
#include "host/luahost/luahost_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/luahost_lua.h"

namespace hearth {

namespace {
void RegisterLuahostComponents(engine::ComponentFactory& factory) {
  // Only the collection interval is registered as a field; m_LastOperationElapse is running state
  // and stays out.
  factory.Register<LuaComponent>("LuaComponent")
      .Field("m_UnloadUnusedAssetsInterval", &LuaComponent::m_UnloadUnusedAssetsInterval);
  ClientApp::Declare<LuaComponent>("Lua");
}

void RegisterLuahostScripts(lua::State& state, engine::Engine& engine) {
  RegisterLuaComponentScript(state, engine);
  RegisterCryptUtilityScript(state, engine);
  RegisterLuaEventArgsScript(state, engine);
}
}  // namespace

const Subsystem& LuahostSubsystem() {
  // Built once, on the first call, so the returned reference stays valid for later callers.
  static const Subsystem subsystem{.register_components = &RegisterLuahostComponents,
                                   .register_script_api = &RegisterLuahostScripts};
  return subsystem;
}

}  // namespace hearth

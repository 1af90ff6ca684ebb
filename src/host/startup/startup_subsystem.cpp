#include "host/startup/startup_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/startup/pre_load_component.h"
#include "host/startup/resource_version_info.h"
#include "host/startup/startup_lua.h"

namespace hearth {

namespace {
void RegisterStartupComponents(engine::ComponentFactory& factory) {
  factory.Register<PreLoadComponent>("PreLoadComponent");
  ClientApp::Declare<PreLoadComponent>("PreLoad");
}

// The procedure bases first: the start-up procedures derive from them.
void RegisterStartupScripts(lua::State& state, engine::Engine& engine) {
  RegisterProcedureBaseScript(state, engine);
  RegisterProcedureLuaScript(state, engine);
  RegisterProcedurePCLuaScript(state, engine);
  RegisterStartupScriptApi(state, engine);
  RegisterPreLoadEventArgsScript(state, engine);
}

void ResetStartupStatics() {
  ResourceVersionInfo::Current.reset();
}

}  // namespace

const Subsystem& StartupSubsystem() {
  static const Subsystem subsystem{.register_components = &RegisterStartupComponents,
                                   .register_script_api = &RegisterStartupScripts,
                                   .reset_statics = &ResetStartupStatics};
  return subsystem;
}

}  // namespace hearth

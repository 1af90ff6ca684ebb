/*
 * Offers the debugger window to the host as a subsystem made of two functions: one registers the
 * component type with its fields and declares it under the name "Debugger", the other adds its
 * script API.
 */
#include "host/devtools/devtools_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/devtools/debugger_component.h"
#include "host/devtools/debugger_component_lua.h"

namespace hearth {

namespace {
void RegisterDevtoolsComponents(engine::ComponentFactory& factory) {
  using devtools::DebuggerComponent;
  factory.Register<DebuggerComponent>(std::string(DebuggerComponent::kTypeName))
      .Field("m_ActiveWindow", &DebuggerComponent::m_ActiveWindow)
      .Field("m_ToggleKeys", &DebuggerComponent::m_ToggleKeys);
  ClientApp::Declare<DebuggerComponent>("Debugger");
}

void RegisterDevtoolsScripts(lua::State& state, engine::Engine& engine) {
  devtools::RegisterDebuggerComponentScript(state, engine);
}
}  // namespace

const Subsystem& DevtoolsSubsystem() {
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // static destruction.
  static const Subsystem subsystem{.register_components = &RegisterDevtoolsComponents,
                                   .register_script_api = &RegisterDevtoolsScripts};
  return subsystem;
}

}  // namespace hearth

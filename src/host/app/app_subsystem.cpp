#include "host/app/app_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/app_lua.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"

namespace hearth {

namespace {
void RegisterAppComponents(engine::ComponentFactory& factory) {
  factory.Register<ClientApp>("ClientApp");
}

// ClientApp first: every subsystem's registry entry takes the place of one of its placeholders.
void RegisterAppScripts(lua::State& state, engine::Engine& engine) {
  RegisterClientAppScript(state, engine);
  RegisterAssetUtilityScript(state, engine);
  RegisterQualityChangeEventArgsScript(state, engine);
}
}  // namespace

const Subsystem& AppSubsystem() {
  static const Subsystem subsystem{.name = "app",
                                   .register_components = &RegisterAppComponents,
                                   .register_script_api = &RegisterAppScripts};
  return subsystem;
}

}  // namespace hearth

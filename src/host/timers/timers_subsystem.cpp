/*
 * Describes the timers to the host as a pair of callbacks, one registering the component type and
 * one the script classes.
 */
#include "host/timers/timers_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/timers/timer_component.h"
#include "host/timers/timers_lua.h"

namespace hearth {

namespace {
void RegisterTimersComponents(engine::ComponentFactory& factory) {
  factory.Register<TimerComponent>("TimerComponent");
  // Declares the same type to ClientApp under the shorter name "Timer", while the factory knows it
  // as "TimerComponent".
  ClientApp::Declare<TimerComponent>("Timer");
}

void RegisterTimersScripts(lua::State& state, engine::Engine& engine) {
  RegisterTimerHelperScript(state, engine);
  RegisterTimerComponentScript(state, engine);
}
}  // namespace

const Subsystem& TimersSubsystem() {
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  static const Subsystem subsystem{.register_components = &RegisterTimersComponents,
                                   .register_script_api = &RegisterTimersScripts};
  return subsystem;
}

}  // namespace hearth

/*
 * Bundles two callbacks into one descriptor: the first registers the marker component with the
 * factory, the second adds each utility class to a Lua state.
 */
#include "host/util/util_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/subsystem.h"
#include "host/util/touch_ex.h"
#include "host/util/util_lua.h"

namespace hearth {

namespace {
void RegisterUtilComponents(engine::ComponentFactory& factory) {
  factory.Register<TouchEx>("TouchEx");
}

void RegisterUtilScripts(lua::State& state, engine::Engine& engine) {
  RegisterMathUtilltyScript(state, engine);
  RegisterColorUtilityScript(state, engine);
  RegisterYieldHelperScript(state, engine);
  RegisterEngineExtensionScript(state, engine);
  RegisterTweenUtilityScript(state, engine);
  RegisterTouchExScript(state, engine);
}
}  // namespace

const Subsystem& UtilSubsystem() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const Subsystem subsystem{.register_components = &RegisterUtilComponents,
                                   .register_script_api = &RegisterUtilScripts};
  return subsystem;
}

}  // namespace hearth

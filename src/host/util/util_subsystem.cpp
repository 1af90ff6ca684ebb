#include "host/util/util_subsystem.h"

#include "host/app/subsystem.h"
#include "host/util/util_lua.h"

namespace hearth {

namespace {
void RegisterUtilScripts(lua::State& state, engine::Engine& engine) {
  RegisterMathUtilltyScript(state, engine);
  RegisterColorUtilityScript(state, engine);
  RegisterYieldHelperScript(state, engine);
  RegisterEngineExtensionScript(state, engine);
}
}  // namespace

const Subsystem& UtilSubsystem() {
  static const Subsystem subsystem{.register_script_api = &RegisterUtilScripts};
  return subsystem;
}

}  // namespace hearth

/*
 * Runs a fixed table of registration functions, front to back, on one Lua state, so the table's
 * order is the order in which the classes become known.
 */
#include "host/ui/ui_lua.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

constexpr Registration kUiRegistrations[] = {
    &RegisterUIPackageManagerScript,  &RegisterUIAssetsScript,      &RegisterUIPackageLogicScript,
    &RegisterUINativeComponentScript, &RegisterUINativeLogicScript, &RegisterLoadingUILogicScript,
    &RegisterDebugUILogicScript,
};
}  // namespace

void RegisterUiScriptApi(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kUiRegistrations) registration(state, engine);
}

}  // namespace hearth

/*
 * Runs the four registration functions of the toolkit helpers in one call, handing each the same
 * state and engine.
 */
#include "host/ui/ui_helpers_lua.h"

#include "engine/engine.h"
#include "lua/state.h"

namespace hearth {

void RegisterUiHelpersScriptApi(lua::State& state, engine::Engine& engine) {
  RegisterUIToolkitExtensionScript(state, engine);
  RegisterHolderDragDropScript(state, engine);
  RegisterEmitComponentScript(state, engine);
  RegisterEmitManagerScript(state, engine);
}

}  // namespace hearth

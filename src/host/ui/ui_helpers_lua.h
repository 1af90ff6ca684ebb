#pragma once
// The UI toolkit helpers as the scripts see them: UIToolkitExtension (its operations are also
// methods of the toolkit classes they take), HolderDragDrop, EmitManager and EmitComponent.
// Each class is registered by the function in the *_lua.cpp beside it; the toolkit's own
// classes must be registered first (lua::uikit::Register).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers all of them; `engine` must outlive the state.
void RegisterUiHelpersScriptApi(lua::State& state, engine::Engine& engine);

void RegisterUIToolkitExtensionScript(lua::State& state, engine::Engine& engine);
void RegisterHolderDragDropScript(lua::State& state, engine::Engine& engine);
void RegisterEmitComponentScript(lua::State& state, engine::Engine& engine);
void RegisterEmitManagerScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

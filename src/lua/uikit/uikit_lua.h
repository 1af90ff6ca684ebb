#pragma once
// The UI toolkit's classes as the scripts see them, under the toolkit's own names (UiObject,
// UiComponent, UiButton, UiTextField, UiProgressBar, UiLoader, UiImage, UiGraph, UiList,
// UiRoot, UiController, UiTransition, UiTween, UiEvent, TextFormat, UiPackageRegistry and the
// toolkit's enumerations): PascalCase methods, camelCase properties, 0-based indexes. The
// statics (UiRoot.inst, UiPackageRegistry.inst) are bound to `engine`'s stage; `engine` must
// outlive every script call into them.
#include "engine/engine.h"
#include "lua/state.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth::lua::uikit {

void Register(lua::State& state, engine::Engine& engine);

}  // namespace hearth::lua::uikit

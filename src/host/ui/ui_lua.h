#pragma once
// The UI packages and the native windows as the scripts see them: UIAssets, UIPackageManager
// with RefPackage and UIPackageHandle, UIPackageLogic, UINativeComponent, UINativeLogic,
// LoadingUILogic with its video stand-ins, and DebugUILogic. Each class is registered by the
// function in the *_lua.cpp beside it; bases before the classes that derive from them.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers all of them; `engine` must outlive the state.
void RegisterUiScriptApi(lua::State& state, engine::Engine& engine);

void RegisterUIPackageManagerScript(lua::State& state, engine::Engine& engine);
void RegisterUIAssetsScript(lua::State& state, engine::Engine& engine);
void RegisterUIPackageLogicScript(lua::State& state, engine::Engine& engine);
void RegisterUINativeComponentScript(lua::State& state, engine::Engine& engine);
void RegisterUINativeLogicScript(lua::State& state, engine::Engine& engine);
void RegisterLoadingUILogicScript(lua::State& state, engine::Engine& engine);
void RegisterDebugUILogicScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

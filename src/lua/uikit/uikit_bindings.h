#pragma once
// The registrations behind lua::uikit::Register, one per toolkit class, each in its own
// *_lua.cpp; bases before the classes that derive from them.
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::uikit {

void RegisterEnums(State& state, engine::Engine& engine);
void RegisterTextFormat(State& state, engine::Engine& engine);
void RegisterUiEvent(State& state, engine::Engine& engine);
void RegisterUiTween(State& state, engine::Engine& engine);
void RegisterUiController(State& state, engine::Engine& engine);
void RegisterUiTransition(State& state, engine::Engine& engine);
void RegisterUiObjectHolder(State& state, engine::Engine& engine);
void RegisterUiObject(State& state, engine::Engine& engine);
void RegisterUiComponent(State& state, engine::Engine& engine);
void RegisterUiButton(State& state, engine::Engine& engine);
void RegisterUiTextField(State& state, engine::Engine& engine);
void RegisterUiProgressBar(State& state, engine::Engine& engine);
void RegisterUiLoader(State& state, engine::Engine& engine);
void RegisterUiImage(State& state, engine::Engine& engine);
void RegisterUiGraph(State& state, engine::Engine& engine);
void RegisterUiList(State& state, engine::Engine& engine);
void RegisterUiRoot(State& state, engine::Engine& engine);
void RegisterPackageRegistry(State& state, engine::Engine& engine);

}  // namespace hearth::lua::uikit

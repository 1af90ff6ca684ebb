#pragma once
// The script registrations of the UI-form manager's classes, one per class group, each in its own
// ui_*_lua.cpp. Bases before the classes that derive from them: the engine's Behaviour, the
// framework's FrameworkComponent and GameEventArgs are registered first.
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::platform {

void RegisterUIGroup(State& state, engine::Engine& engine);
void RegisterUIFormLogic(State& state, engine::Engine& engine);
void RegisterUIForm(State& state, engine::Engine& engine);
void RegisterUIComponent(State& state, engine::Engine& engine);
// OpenUIFormSuccessEventArgs, OpenUIFormFailureEventArgs, CloseUIFormCompleteEventArgs.
void RegisterUIFormEventArgs(State& state, engine::Engine& engine);

}  // namespace hearth::lua::platform

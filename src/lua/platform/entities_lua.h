#pragma once
// The script registrations of the entity manager's classes, each in its own entity_*_lua.cpp.
// Bases before the classes that derive from them: the engine's Behaviour, the framework's
// FrameworkComponent and GameEventArgs are registered first.
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::platform {

// EntityGroup, EntityLogic and Entity.
void RegisterEntityTypes(State& state, engine::Engine& engine);
void RegisterEntityComponent(State& state, engine::Engine& engine);
// ShowEntitySuccessEventArgs, ShowEntityFailureEventArgs, HideEntityCompleteEventArgs.
void RegisterEntityEventArgs(State& state, engine::Engine& engine);

}  // namespace hearth::lua::platform

#pragma once
// The registrations behind lua::skeleton::Register, each in its own *_lua.cpp; classes a later
// one refers to come first.
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::skeleton {

void RegisterSkeleton(State& state, engine::Engine& engine);
void RegisterAnimationState(State& state, engine::Engine& engine);
void RegisterSkeletonAnimation(State& state, engine::Engine& engine);

}  // namespace hearth::lua::skeleton

#pragma once
// The skeleton layer's classes as the scripts see them: SkeletonAnimation (a behaviour),
// AnimationState, AnimationStateData, TrackEntry, SkeletonEvent, Animation, Skeleton, Bone and
// Slot. The platform classes must be registered first (Behaviour is SkeletonAnimation's base).
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::skeleton {

void Register(lua::State& state, engine::Engine& engine);

}  // namespace hearth::lua::skeleton

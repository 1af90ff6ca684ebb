#pragma once
// The tween library as scripts see it: `Tweener` (a handle to a running tween, its setters
// chaining), the `Ease` and `LoopType` enumerations as tables of numbers, and the static
// `Tweens` bound to `engine`'s list (To, KillAll, activeCount). The platform's value types must
// be registered first; `engine` must outlive every script call into the statics.
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::tween {

void Register(lua::State& state, engine::Engine& engine);

}  // namespace hearth::lua::tween

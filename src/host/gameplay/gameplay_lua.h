#pragma once
// The gameplay behaviours' script interface, one function per exposed class.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterObjectShakeScript(lua::State& state, engine::Engine& engine);
void RegisterPostEffectScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

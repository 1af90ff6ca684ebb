#pragma once
// The timers' script interface, one function per exposed class.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterTimerHelperScript(lua::State& state, engine::Engine& engine);
void RegisterTimerComponentScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

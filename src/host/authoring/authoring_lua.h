#pragma once
// The preview stage's script interface (the markers' own is the platform layer's).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterRolePlayScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

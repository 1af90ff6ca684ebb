#pragma once
// The debugger window's script interface (host/devtools/debugger_component_lua.cpp).
#include "lua/fwd.h"

namespace hearth {
namespace engine {
class Engine;
}

namespace devtools {
void RegisterDebuggerComponentScript(lua::State& state, engine::Engine& engine);
}  // namespace devtools
}  // namespace hearth

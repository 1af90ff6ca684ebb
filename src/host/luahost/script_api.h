#pragma once
// The whole script interface of one Lua state: the engine's, the framework's and the toolkit's
// classes and the rapidjson module, then every installed host subsystem's, lowest first
// (ClientApp::Subsystems). Names and descriptions feed lua::State::Describe, from which
// docs/scripting.md is generated.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers everything a script can reach; `engine` is the engine whose screen, time and
// components the bindings use, and must outlive the state.
void RegisterScriptApi(lua::State& state, engine::Engine& engine);

}  // namespace hearth

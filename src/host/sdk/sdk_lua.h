#pragma once
// The platform SDK bridge as the scripts see it: SDKComponent with its settings, SDK data,
// outgoing calls, handshake and probes. Registered by the function in sdk_component_lua.cpp.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterSdkScriptApi(lua::State& state, engine::Engine& engine);

}  // namespace hearth

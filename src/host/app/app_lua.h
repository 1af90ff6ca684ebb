#pragma once
// The application's script interface, one function per exposed class (host/app/<class>_lua.cpp).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterClientAppScript(lua::State& state, engine::Engine& engine);
void RegisterAssetUtilityScript(lua::State& state, engine::Engine& engine);
// QualityChangeEventArgs (host/app/app_events_lua.cpp).
void RegisterQualityChangeEventArgsScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

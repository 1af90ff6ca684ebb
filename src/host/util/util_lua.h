/*
 * Declares the registration functions that the utility subsystem runs to fill a Lua state, all
 * with the same signature.
 */
#pragma once
// The utilities' script interface, one function per exposed class.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
// A forward declaration is enough, since the engine is only passed by reference.
class Engine;
}

void RegisterMathUtilltyScript(lua::State& state, engine::Engine& engine);
void RegisterColorUtilityScript(lua::State& state, engine::Engine& engine);
void RegisterYieldHelperScript(lua::State& state, engine::Engine& engine);
void RegisterEngineExtensionScript(lua::State& state, engine::Engine& engine);
void RegisterTweenUtilityScript(lua::State& state, engine::Engine& engine);
void RegisterTouchExScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

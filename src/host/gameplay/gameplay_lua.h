/*
 * Declares the functions that add the gameplay classes to a Lua state; the gameplay subsystem
 * calls each of them with the same state and engine, which is why they share one signature.
 */
#pragma once
// The gameplay behaviours' script interface, one function per binding file.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
// The functions take references only, so a forward declaration is enough here.
class Engine;
}

void RegisterObjectShakeScript(lua::State& state, engine::Engine& engine);
void RegisterPlaySoundScript(lua::State& state, engine::Engine& engine);
void RegisterJoystickScripts(lua::State& state, engine::Engine& engine);
void RegisterCameraControllerScripts(lua::State& state, engine::Engine& engine);
void RegisterSceneGroupScripts(lua::State& state, engine::Engine& engine);
void RegisterPresentationScripts(lua::State& state, engine::Engine& engine);
void RegisterPlayableTimeScripts(lua::State& state, engine::Engine& engine);
void RegisterFpsScripts(lua::State& state, engine::Engine& engine);
void RegisterPostEffectScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

#pragma once
// The engine's and the framework's classes as the scripts see them: value types (Vector3,
// Quaternion, Color, ...), engine objects (SceneObject, Transform, Camera, ...), the engine's
// services as static-style globals (Time, Input, Screen, Application, Log, LayerMask), the
// framework's components and their enumerations. The globals are bound to `engine`, which must
// outlive every script call into them.
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::platform {

void Register(lua::State& state, engine::Engine& engine);

}  // namespace hearth::lua::platform

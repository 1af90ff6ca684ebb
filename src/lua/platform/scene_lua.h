#pragma once
// Engine scenes as scripts see them: a `Scene` value holding the engine and the scene's handle
// (never a pointer, so a script may keep one past the scene's unload), and the pushes the host
// uses to hand scenes to scripts.
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "lua/state.h"

namespace hearth::lua::platform {

struct ScriptScene {
  engine::Engine* engine = nullptr;
  int handle = 0;
  // What the scene was called when the value was made; kept for messages after its unload.
  std::string name;
  std::string path;

  // The loaded scene, or null once it is unloaded.
  engine::Scene* Get() const {
    return engine != nullptr ? engine->GetSceneByHandle(handle) : nullptr;
  }
  bool operator==(const ScriptScene& other) const {
    return engine == other.engine && handle == other.handle;
  }
};

ScriptScene MakeScriptScene(engine::Engine& engine, const engine::Scene& scene);
// Null gives nothing (a script sees nil).
std::optional<ScriptScene> MakeScriptScene(engine::Engine& engine, const engine::Scene* scene);

// Pushes exactly one value: a `Scene`, or nil for a null scene.
void PushScene(lua_State* L, engine::Engine& engine, const engine::Scene* scene);
void PushScene(State& state, engine::Engine& engine, const engine::Scene* scene);

}  // namespace hearth::lua::platform

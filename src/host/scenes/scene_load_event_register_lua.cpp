/*
 * Publishes the load-event register to Lua as a type only: a name, a description and the Behaviour
 * base, with no constructor or method of its own.
 */
#include "host/scenes/scene_load_event_register.h"
#include "host/scenes/scenes_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterSceneLoadEventRegisterScript(lua::State& state, engine::Engine&) {
  lua::Class<SceneLoadEventRegister>(
      state, "SceneLoadEventRegister",
      "Keeps the recorded active scene active after loads, gives scenes loaded with a "
      "SceneLuaData their logic and calls the SceneLoadEvent of a load; one lives on the "
      "ClientApp object")
      .Base<engine::Behaviour>();
}

}  // namespace hearth

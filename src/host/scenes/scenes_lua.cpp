#include "host/scenes/scenes_lua.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

// Field types before the classes that use them.
constexpr Registration kScenesRegistrations[] = {
    &RegisterSceneLuaDataScript,   &RegisterSceneLoadEventScript,         &RegisterSceneLogicScript,
    &RegisterSceneExtensionScript, &RegisterSceneLoadEventRegisterScript,
};
}  // namespace

void RegisterScenesScriptApi(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kScenesRegistrations) registration(state, engine);
}

}  // namespace hearth

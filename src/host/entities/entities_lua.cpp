#include "host/entities/entities_lua.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

// Bases and field types before the classes that use them.
constexpr Registration kEntitiesRegistrations[] = {
    &RegisterEntityLuaDataScript,      &RegisterMaterialPropertyToShaderScript,
    &RegisterEntityLogicScript,        &RegisterSkeletonEntityLogicScript,
    &RegisterDefaultEntityLogicScript, &RegisterEntityExtensionScript,
    &RegisterTriggersScript,
};
}  // namespace

void RegisterEntitiesScriptApi(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kEntitiesRegistrations) registration(state, engine);
}

}  // namespace hearth

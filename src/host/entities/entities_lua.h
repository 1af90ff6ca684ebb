#pragma once
// The entities as the scripts see them: EntityLuaData, the script-bound, skeletal and default
// entity logics with their material holders, EntityExtension (whose shows are also methods of
// the entity manager) and the trigger behaviours. Each class is registered by the function in the
// *_lua.cpp beside it.
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

void RegisterEntitiesScriptApi(lua::State& state, engine::Engine& engine);

void RegisterEntityLuaDataScript(lua::State& state, engine::Engine& engine);
void RegisterMaterialPropertyToShaderScript(lua::State& state, engine::Engine& engine);
void RegisterEntityLogicScript(lua::State& state, engine::Engine& engine);
void RegisterSkeletonEntityLogicScript(lua::State& state, engine::Engine& engine);
void RegisterDefaultEntityLogicScript(lua::State& state, engine::Engine& engine);
void RegisterEntityExtensionScript(lua::State& state, engine::Engine& engine);
void RegisterTriggersScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

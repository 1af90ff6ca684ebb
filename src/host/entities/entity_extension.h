#pragma once
// The front door through which scripts and the host show and hide entities: issues entity ids,
// picks the logic (script-bound, skeletal or default), hides only what the manager still knows,
// and answers questions about an entity's particle effects. The id counter is the only state.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "host/entities/entity_lua_data.h"

namespace hearth {

class EntityExtension {
 public:
  EntityExtension() = delete;

  // Automatic ids count down from here: the first is one below.
  static constexpr std::int32_t kFirstId = -10000000;
  static std::int32_t ID;

  static int ShowEntity(framework::EntityComponent& entities, const std::string& assetName,
                        const std::string& group, std::shared_ptr<EntityLuaData> luaData);
  static int ShowEntity(framework::EntityComponent& entities, int id, const std::string& assetName,
                        const std::string& group, std::shared_ptr<EntityLuaData> luaData);
  static int ShowSkeletonEntity(framework::EntityComponent& entities, const std::string& assetName,
                                const std::string& group, std::shared_ptr<EntityLuaData> luaData);
  static int ShowSkeletonEntity(framework::EntityComponent& entities, int id,
                                const std::string& assetName, const std::string& group,
                                std::shared_ptr<EntityLuaData> luaData);
  static int ShowEmptyEntity(framework::EntityComponent& entities, const std::string& assetName,
                             const std::string& group, std::any userData);

  static std::vector<framework::Entity*> GetGroupEntitys(framework::EntityComponent& entities,
                                                         const std::string& group);
  static void HideGroupEntitys(framework::EntityComponent& entities, const std::string& group);
  // Hides the entity on the registry's manager while it is shown or loading; nothing otherwise.
  static void SafeHideEntity(int id);

  static bool ComparisonID(int id, int other) { return id == other; }
  static int GetID(int id) { return id; }

  // Milliseconds the entity's emitting particle systems play; -1 when one of them loops.
  static int GetEffectTimes(const framework::Entity& entity);
  static void ChangeEffectSpeed(const framework::Entity& entity, float speed);

  static int NextId() { return --ID; }
  static void ResetStatics() { ID = kFirstId; }
};

}  // namespace hearth

/*
 * Turns show requests into calls on the entity manager, choosing the logic class by template
 * argument and passing the caller's data along as std::any. Overloads without an id draw one from
 * the shared counter ID and forward to the overload that takes it. Hiding goes through
 * SafeHideEntity, which first asks the manager whether it knows the id. The effect helpers walk
 * the particle systems below an entity and skip those whose emission is off.
 */
#include "host/entities/entity_extension.h"

#include <algorithm>
#include <limits>

#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "framework/entity/entity_group.h"
#include "host/app/client_app.h"
#include "host/entities/default_entity_logic.h"
#include "host/entities/entity_logic.h"
#include "host/entities/skeleton_entity_logic.h"

namespace hearth {

// NextId decrements before returning, so kFirstId itself is never issued by it: -10000000 gives
// -10000001, then -10000002.
std::int32_t EntityExtension::ID = EntityExtension::kFirstId;

int EntityExtension::ShowEntity(framework::EntityComponent& entities, const std::string& assetName,
                                const std::string& group, std::shared_ptr<EntityLuaData> luaData) {
  return ShowEntity(entities, NextId(), assetName, group, std::move(luaData));
}

// The caller picks the id here and the counter does not move, so the caller must keep it distinct
// from other ids in use.
int EntityExtension::ShowEntity(framework::EntityComponent& entities, int id,
                                const std::string& assetName, const std::string& group,
                                std::shared_ptr<EntityLuaData> luaData) {
  entities.ShowEntity<EntityLogic>(id, assetName, group, std::any(std::move(luaData)));
  return id;
}

int EntityExtension::ShowSkeletonEntity(framework::EntityComponent& entities,
                                        const std::string& assetName, const std::string& group,
                                        std::shared_ptr<EntityLuaData> luaData) {
  return ShowSkeletonEntity(entities, NextId(), assetName, group, std::move(luaData));
}

int EntityExtension::ShowSkeletonEntity(framework::EntityComponent& entities, int id,
                                        const std::string& assetName, const std::string& group,
                                        std::shared_ptr<EntityLuaData> luaData) {
  entities.ShowEntity<SkeletonEntityLogic>(id, assetName, group, std::any(std::move(luaData)));
  return id;
}

int EntityExtension::ShowEmptyEntity(framework::EntityComponent& entities,
                                     const std::string& assetName, const std::string& group,
                                     std::any userData) {
  const int id = NextId();
  entities.ShowEntity<DefaultEntityLogic>(id, assetName, group, std::move(userData));
  return id;
}

// An unknown group gives an empty list, so callers can loop over the result without a check.
std::vector<framework::Entity*> EntityExtension::GetGroupEntitys(
    framework::EntityComponent& entities, const std::string& group) {
  framework::EntityGroup* found = entities.GetEntityGroup(group);
  return found != nullptr ? found->GetAllEntities() : std::vector<framework::Entity*>{};
}

void EntityExtension::HideGroupEntitys(framework::EntityComponent& entities,
                                       const std::string& group) {
  std::vector<int> ids;
  for (const framework::Entity* entity : GetGroupEntitys(entities, group)) {
    ids.push_back(entity->Id());
  }
  // Ids first: each hide changes the group.
  for (int id : ids) SafeHideEntity(id);
}

// Works on the manager that ClientApp provides, and does nothing when there is none. Loading
// entities count too, so a show can be cancelled before it completes.
void EntityExtension::SafeHideEntity(int id) {
  framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>();
  if (entities == nullptr) return;
  if (entities->HasEntity(id) || entities->IsLoadingEntity(id)) entities->HideEntity(id);
}

// Takes the longest system, not the sum. With delay 0.5, duration 2 and lifetime 3, a system with
// a positive rate gives 0.5 + max(2, 3) = 3.5 s, so 3500. With rate 0 the duration is left out and
// only delay plus lifetime count. No emitting system gives 0, and simulationSpeed is not
// considered, so ChangeEffectSpeed does not alter the result.
int EntityExtension::GetEffectTimes(const framework::Entity& entity) {
  float result = 0;
  for (engine::ParticleSystem* system :
       entity.scene_object().GetComponentsInChildren<engine::ParticleSystem>()) {
    if (!system->emission().enabled) continue;
    const auto& main = system->main();
    if (main.loop) return -1;
    const float t =
        main.startDelayMultiplier + (system->emission().rateOverTimeMultiplier <= 0
                                         ? main.startLifetimeMultiplier
                                         : std::max(main.duration, main.startLifetimeMultiplier));
    result = std::max(result, t);
  }
  // Truncated; an effect longer than a 32-bit count of milliseconds reads as the longest one.
  const float milliseconds = result * 1000.0f;
  // The int maximum rounds up to 2147483648 as a float, so >= catches every value that the cast
  // below could not represent.
  if (milliseconds >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(milliseconds);
}

void EntityExtension::ChangeEffectSpeed(const framework::Entity& entity, float speed) {
  for (engine::ParticleSystem* system :
       entity.scene_object().GetComponentsInChildren<engine::ParticleSystem>()) {
    if (system->emission().enabled) system->main().simulationSpeed = speed;
  }
}

}  // namespace hearth

/*
 * Describes entity groups, entity logics and entities to Lua, with most members bound straight to
 * their C++ getters. The three types lead to one another: a group hands out its shown entities, an
 * entity gives its group and its logic, and a logic gives its entity back. Scripts can tune a
 * group's pool and toggle a logic's visibility; nothing bound here shows or hides an entity by id.
 */
#include "framework/entity/entity.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic.h"
#include "lua/class.h"
#include "lua/platform/entities_lua.h"
#include "lua/platform/object_types.h"

namespace hearth::lua::platform {

void RegisterEntityTypes(State& state, engine::Engine&) {
  using framework::Entity;
  using framework::EntityGroup;
  using framework::EntityLogic;
  // The four pool settings pair a getter with a setter, so a script's assignment goes through the
  // group's own set_ method instead of writing a field. The name, the counts and the helper have
  // no setter. HasEntity and GetEntity see shown entities only, so an id whose instance waits in
  // the pool is not found.
  Class<EntityGroup>(state, "EntityGroup",
                     "A named set of shown entities with a pool of hidden instances")
      .Property("Name", &EntityGroup::Name, "the group's name")
      .Property("InstanceAutoReleaseInterval", &EntityGroup::InstanceAutoReleaseInterval,
                &EntityGroup::set_InstanceAutoReleaseInterval,
                "seconds between two passes that release pooled instances")
      .Property("InstanceCapacity", &EntityGroup::InstanceCapacity,
                &EntityGroup::set_InstanceCapacity, "pooled instances kept however long they wait")
      .Property("InstanceExpireTime", &EntityGroup::InstanceExpireTime,
                &EntityGroup::set_InstanceExpireTime,
                "seconds a pooled instance beyond the capacity may wait before it is released")
      .Property("InstancePriority", &EntityGroup::InstancePriority,
                &EntityGroup::set_InstancePriority, "the group's priority")
      .Property("EntityCount", &EntityGroup::EntityCount, "the number of shown entities")
      .Property(
          "PooledInstanceCount", [](const EntityGroup& g) { return g.PooledInstanceCount(); },
          "hidden instances waiting in the pool")
      .Property("Helper", &EntityGroup::Helper, "the group's root object")
      .Method("HasEntity", &EntityGroup::HasEntity, {"entityId"}, "the entity is shown here")
      .Method("GetEntity", &EntityGroup::GetEntity, {"entityId"}, "the shown entity, or nil")
      .Method("GetAllEntities", &EntityGroup::GetAllEntities, "the shown entities");

  // Entity is returned as MostDerived instead of a plain Entity pointer, as is Logic on the Entity
  // class below. The lambda takes the address of the reference that entity() returns, so the
  // property has no nil case of its own. Visible is the one property here with a setter; Available
  // can only be read.
  Class<EntityLogic>(state, "EntityLogic", "The logic of an entity, on the root of its instance")
      .Base<engine::Behaviour>()
      .Property(
          "Entity", [](const EntityLogic& logic) { return MostDerived{&logic.entity()}; },
          "its entity")
      .Property("Available", &EntityLogic::Available, "true while the entity is shown")
      .Property("Visible", &EntityLogic::Visible, &EntityLogic::SetVisible,
                "shown and active; setting it activates or deactivates the entity's object")
      .Property("Name", &EntityLogic::Name, "the name of the entity's scene object")
      .Property("CachedTransform", &EntityLogic::CachedTransform, "the entity's transform")
      .Property("OriginalLayer", &EntityLogic::OriginalLayer,
                "the layer the object had when the logic was made; a hide restores it");

  // Every property is read-only. Id belongs to the current or last show, so a script that keeps a
  // pooled entity must not treat its id as proof that the entity is still shown.
  Class<Entity>(state, "Entity", "One shown (or pooled) entity, on the root of its instance")
      .Base<engine::Behaviour>()
      .Property("Id", &Entity::Id, "the id of its current or last show")
      .Property("EntityAssetName", &Entity::EntityAssetName, "the asset it was made from")
      .Property(
          "Logic", [](const Entity& entity) { return MostDerived{entity.Logic()}; },
          "its entity logic")
      .Property("EntityGroup", &Entity::EntityGroup, "its group");
}

}  // namespace hearth::lua::platform

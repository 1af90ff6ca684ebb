/*
 * Gives scripts access to the framework's entity manager, its groups, the entities, the base of
 * their logics and the events about showing and hiding. Four local functions each register one
 * part, and RegisterFrameworkEntityScript runs them as one block, or skips them as one block when
 * Entity already has a script name. The manager's entry on ClientApp is added in both cases.
 * Lambdas stand in where a script argument is optional, where a reference has to become a pointer,
 * or where the call is fixed to fewer arguments.
 */
#include <memory>
#include <string>

#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic.h"
#include "host/app/client_app_lua.h"
#include "host/entities/entities_lua.h"
#include "lua/class.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

namespace {
using framework::Entity;
using framework::EntityComponent;
using framework::EntityGroup;
using lua::platform::ScriptUserData;

// The four pool settings have a getter and a setter, so a script can tune them on a live group;
// name, count and entities can only be read through this class.
void RegisterGroup(lua::State& state) {
  // Helper returns a reference in C++; the lambda takes its address so the script gets the group's
  // own root object and not a copy. Entities are parented to this object when they are parked at a
  // hide.
  lua::Class<EntityGroup>(state, "EntityGroup", "A named set of shown entities with their pool")
      .Property("Name", &EntityGroup::Name, "the group's name")
      .Property("InstanceAutoReleaseInterval", &EntityGroup::InstanceAutoReleaseInterval,
                &EntityGroup::set_InstanceAutoReleaseInterval, "seconds between checks of the pool")
      .Property("InstanceCapacity", &EntityGroup::InstanceCapacity,
                &EntityGroup::set_InstanceCapacity, "pooled instances kept however old")
      .Property("InstanceExpireTime", &EntityGroup::InstanceExpireTime,
                &EntityGroup::set_InstanceExpireTime,
                "seconds a pooled instance stays unused before it may go")
      .Property("InstancePriority", &EntityGroup::InstancePriority,
                &EntityGroup::set_InstancePriority, "the group's priority")
      .Property("EntityCount", &EntityGroup::EntityCount, "shown entities of the group")
      .Method("GetAllEntities", &EntityGroup::GetAllEntities, "the shown entities")
      .Method("HasEntity", &EntityGroup::HasEntity, {"entityId"}, "whether that id is shown here")
      .Method("GetEntity", &EntityGroup::GetEntity, {"entityId"}, "the shown entity, or nil")
      .Property(
          "Helper", [](const EntityGroup& g) { return &g.Helper(); }, "the group's root object");
}

// Registers the entity together with the logic base because the two refer to each other:
// Entity.Logic leads to the logic and EntityLogicBase.Entity leads back.
void RegisterEntity(lua::State& state) {
  // Id outlives the show it was given for, so a hidden entity still answers with its last id. A
  // script that keeps an entity should compare ids before it treats the entity as the one it asked
  // for.
  lua::Class<Entity>(state, "Entity", "An entity instance as the entity manager knows it")
      .Base<engine::Behaviour>()
      .Property("Id", &Entity::Id, "the id of the current (or last) show")
      .Property("EntityAssetName", &Entity::EntityAssetName, "the entity's asset")
      .Property("Logic", &Entity::Logic, "the entity's logic")
      .Property("EntityGroup", &Entity::EntityGroup, "the entity's group, or nil");
  // RegisterEntityLogicScript registers the same C++ type under the same name, so the two names
  // have to stay equal. The Entity getter calls entity(), which can throw DestroyedObjectError;
  // ScriptEntityLogic::HasEntity catches exactly that.
  lua::Class<framework::EntityLogic>(state, "EntityLogicBase",
                                     "The entity manager's base of every entity logic")
      .Base<engine::Behaviour>()
      .Property(
          "Entity", [](const framework::EntityLogic& l) { return &l.entity(); },
          "the entity this logic belongs to")
      .Property("Available", &framework::EntityLogic::Available, "true while shown")
      .Property("Visible", &framework::EntityLogic::Visible, &framework::EntityLogic::SetVisible,
                "shown and active; setting it activates or deactivates the object")
      .Property("Name", &framework::EntityLogic::Name, "the scene object's name");
}

// An entity is known by its integer id from the request on, first among the loading ids and then
// among the shown ones. GetEntity covers only the shown ones, so nil does not prove that the id is
// unused; IsLoadingEntity tells the difference.
void RegisterManager(lua::State& state) {
  using C = EntityComponent;
  lua::Class<C>(state, "EntityComponent", "The framework's entity manager (ClientApp.Entity)")
      .Base<framework::FrameworkComponent>()
      .Method("AddEntityGroup", &C::AddEntityGroup,
              {"name", "autoReleaseInterval", "capacity", "expireTime", "priority"},
              "false when the group exists already")
      .Method("HasEntityGroup", &C::HasEntityGroup, {"name"}, "whether the group exists")
      .Method("GetEntityGroup", &C::GetEntityGroup, {"name"}, "the group, or nil")
      .Method("GetAllEntityGroups", &C::GetAllEntityGroups, "every group, in creation order")
      .Property("EntityGroupCount", &C::EntityGroupCount, "the number of groups")
      .Property("EntityCount", &C::EntityCount, "the number of shown entities")
      .Method("HasEntity", &C::HasEntity, {"entityId"}, "whether the id is shown")
      .Method("IsLoadingEntity", &C::IsLoadingEntity, {"entityId"}, "whether the id is loading")
      .Method("GetEntity", &C::GetEntity, {"entityId"}, "the shown entity, or nil")
      .Method("GetAllLoadedEntities", &C::GetAllLoadedEntities, "the shown entities")
      .Method("GetAllLoadingEntityIds", &C::GetAllLoadingEntityIds, "the ids still loading")
      .Method(
          "HideEntity",
          [](C& c, int id, std::optional<ScriptUserData> userData) {
            // ScriptUserData is only the wrapper that carries a value across the Lua boundary, so
            // it is taken off here and the manager receives the plain std::any. A nil or omitted
            // argument becomes an empty any.
            c.HideEntity(id, userData ? userData->value : std::any());
          },
          {"entityId", "userData"}, "hides a shown entity or cancels a loading one")
      .Method(
          "HideAllLoadedEntities", [](C& c) { c.HideAllLoadedEntities(); },
          "hides every shown entity")
      .Method("HideAllLoadingEntities", &C::HideAllLoadingEntities, "cancels every loading one")
      .Method("GetParentEntity", &C::GetParentEntity, {"childEntityId"}, "the parent, or nil")
      .Method("GetChildEntities", &C::GetChildEntities, {"parentEntityId"}, "the children")
      .Method(
          "AttachEntity",
          [](C& c, int childId, int parentId, std::optional<std::string> path) {
            // A nil path becomes the empty string, the same value ScriptEntityLogic::OnShown
            // passes when a show carried no text.
            c.AttachEntity(childId, parentId, path.value_or(std::string()));
          },
          {"childEntityId", "parentEntityId", "parentTransformPath"},
          "attaches a shown entity under a transform of another")
      .Method(
          "DetachEntity", [](C& c, int childId) { c.DetachEntity(childId); }, {"childEntityId"},
          "detaches it back under its group")
      .Method(
          "DetachChildEntities", [](C& c, int parentId) { c.DetachChildEntities(parentId); },
          {"parentEntityId"}, "detaches every child");
}

// Scripts can read these arguments but not change them, since one event object may be seen by
// several handlers.
void RegisterEvents(lua::State& state) {
  lua::platform::ReadOnlyEventArgsClass<framework::ShowEntitySuccessEventArgs>(
      state, "ShowEntitySuccessEventArgs", "An entity has been shown");
  lua::platform::ReadOnlyEventArgsClass<framework::ShowEntityFailureEventArgs>(
      state, "ShowEntityFailureEventArgs", "An entity could not be shown");
  lua::platform::ReadOnlyEventArgsClass<framework::HideEntityCompleteEventArgs>(
      state, "HideEntityCompleteEventArgs", "An entity has been hidden");
}
}  // namespace

// Entity stands for the whole set in this test: if it has a name, groups, manager and events are
// skipped with it. A class added to one of the four functions is therefore also left out whenever
// Entity is already bound.
void RegisterFrameworkEntityScript(lua::State& state, engine::Engine&) {
  // The entity manager's own bindings win when the platform layer has them.
  if (!state.registry().Info<Entity>().named) {
    RegisterGroup(state);
    RegisterEntity(state);
    RegisterManager(state);
    RegisterEvents(state);
  }
  // Kept outside the condition, because the ClientApp entry is needed whichever side registered
  // the manager's class.
  RegisterClientAppEntry<EntityComponent>(state, "Entity", "the framework's entity manager");
}

}  // namespace hearth

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_group.h"
#include "lua/class.h"
#include "lua/platform/entities_lua.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth::lua::platform {

namespace {
using framework::Entity;
using framework::EntityComponent;
using framework::EntityGroup;
using EntityText = const std::string&;

void RegisterEntityGroups(Class<EntityComponent>& c) {
  c.Property("EntityGroupCount", &EntityComponent::EntityGroupCount, "the number of groups")
      .Method("AddEntityGroup", &EntityComponent::AddEntityGroup,
              {"name", "autoReleaseInterval", "capacity", "expireTime", "priority"},
              "a new group; false when the name is taken")
      .Method("HasEntityGroup", &EntityComponent::HasEntityGroup, {"name"},
              "a group of that name exists")
      .Method(
          "GetEntityGroup",
          [](const EntityComponent& m, EntityText name) { return m.SharedEntityGroup(name); },
          {"name"}, "the group, or nil")
      .Method(
          "GetAllEntityGroups",
          [](const EntityComponent& m) {
            std::vector<std::shared_ptr<EntityGroup>> groups;
            for (EntityGroup* group : m.GetAllEntityGroups())
              groups.push_back(m.SharedEntityGroup(group->Name()));
            return groups;
          },
          "the groups in the order they were added");
}

void RegisterEntityHides(Class<EntityComponent>& c) {
  c.Method(
       "HideEntity", [](EntityComponent& m, int id) { m.HideEntity(id); }, {"entityId"},
       "hides a shown entity (its children first), cancels a loading one")
      .Method(
          "HideEntity",
          [](EntityComponent& m, int id, ScriptUserData userData) {
            m.HideEntity(id, std::move(userData.value));
          },
          {"entityId", "userData"}, "the same, with userData for the entity")
      .Method(
          "HideEntity", [](EntityComponent& m, Entity& entity) { m.HideEntity(entity); },
          {"entity"}, "hides that entity")
      .Method(
          "HideEntity",
          [](EntityComponent& m, Entity& entity, ScriptUserData userData) {
            m.HideEntity(entity, std::move(userData.value));
          },
          {"entity", "userData"}, "hides that entity, with userData for it")
      .Method(
          "HideAllLoadedEntities", [](EntityComponent& m) { m.HideAllLoadedEntities(); },
          "hides every shown entity")
      .Method(
          "HideAllLoadedEntities",
          [](EntityComponent& m, ScriptUserData userData) {
            m.HideAllLoadedEntities(std::move(userData.value));
          },
          {"userData"}, "the same, with userData for each entity")
      .Method("HideAllLoadingEntities", &EntityComponent::HideAllLoadingEntities,
              "cancels every entity still loading");
}

void RegisterEntityQueries(Class<EntityComponent>& c) {
  c.Property("EntityCount", &EntityComponent::EntityCount, "the number of shown entities")
      .Method("HasEntity", &EntityComponent::HasEntity, {"entityId"}, "the entity is shown")
      .Method("IsLoadingEntity", &EntityComponent::IsLoadingEntity, {"entityId"},
              "the entity is still loading")
      .Method("GetEntity", &EntityComponent::GetEntity, {"entityId"}, "the shown entity, or nil")
      .Method("GetAllLoadedEntities", &EntityComponent::GetAllLoadedEntities,
              "every shown entity, group by group")
      .Method("GetAllLoadingEntityIds", &EntityComponent::GetAllLoadingEntityIds,
              "the ids of the entities still loading");
}

void RegisterEntityAttachment(Class<EntityComponent>& c) {
  c.Method("GetParentEntity", &EntityComponent::GetParentEntity, {"childEntityId"},
           "the entity it is attached to, or nil")
      .Method("GetChildEntities", &EntityComponent::GetChildEntities, {"parentEntityId"},
              "the entities attached to it")
      .Method(
          "AttachEntity",
          [](EntityComponent& m, int child, int parent) { m.AttachEntity(child, parent); },
          {"childEntityId", "parentEntityId"}, "attaches the child to the parent's root")
      .Method(
          "AttachEntity",
          [](EntityComponent& m, int child, int parent, EntityText path) {
            m.AttachEntity(child, parent, path);
          },
          {"childEntityId", "parentEntityId", "parentTransformPath"},
          "attaches the child under the parent's transform at that path (its root when none)")
      .Method(
          "AttachEntity",
          [](EntityComponent& m, int child, int parent, EntityText path, ScriptUserData userData) {
            m.AttachEntity(child, parent, path, std::move(userData.value));
          },
          {"childEntityId", "parentEntityId", "parentTransformPath", "userData"},
          "the same, with userData for both hooks")
      .Method(
          "DetachEntity", [](EntityComponent& m, int child) { m.DetachEntity(child); },
          {"childEntityId"}, "detaches the child from its parent")
      .Method(
          "DetachEntity",
          [](EntityComponent& m, int child, ScriptUserData userData) {
            m.DetachEntity(child, std::move(userData.value));
          },
          {"childEntityId", "userData"}, "the same, with userData for both hooks")
      .Method(
          "DetachChildEntities",
          [](EntityComponent& m, int parent) { m.DetachChildEntities(parent); }, {"parentEntityId"},
          "detaches every child of the parent")
      .Method(
          "DetachChildEntities",
          [](EntityComponent& m, int parent, ScriptUserData userData) {
            m.DetachChildEntities(parent, std::move(userData.value));
          },
          {"parentEntityId", "userData"}, "the same, with userData for the hooks");
}
}  // namespace

void RegisterEntityComponent(State& state, engine::Engine&) {
  Class<EntityComponent> c(state, "EntityComponent",
                           "The entity manager: groups, entities shown from templates with a "
                           "logic, their attachment, and a pool of hidden instances per group");
  c.Base<framework::FrameworkComponent>();
  RegisterEntityGroups(c);
  RegisterEntityHides(c);
  RegisterEntityQueries(c);
  RegisterEntityAttachment(c);
}

}  // namespace hearth::lua::platform

#pragma once
// The entity manager's events: an entity was shown, could not be shown, or was hidden.
// Pooled: the manager takes one from the reference pool, fills it and fires it queued.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "engine/object.h"
#include "framework/core/event_args.h"

namespace hearth::framework {

class Entity;
class EntityGroup;

// An entity is shown (created from its template, or taken again from its group's pool).
class ShowEntitySuccessEventArgs final : public EventArgs<ShowEntitySuccessEventArgs> {
 public:
  // The type name of the entity's logic.
  std::string EntityLogicType;
  // The entity; null once it has been destroyed.
  engine::Handle<framework::Entity> Entity;
  // Seconds the template took to load (0 for an instance taken from the pool).
  float Duration = 0;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::EntityLogicType, "EntityLogicType", "the type name of the entity's logic"),
        Field(&Self::Entity, "Entity", "the entity, or nil once destroyed"),
        Field(&Self::Duration, "Duration",
              "seconds its template took to load (0 when taken from the pool)"),
        Field(&Self::UserData, "UserData", "the show's user data")};
  }
};

// An entity could not be shown: unknown group, id in use, load failure, or a logic that raised.
class ShowEntityFailureEventArgs final : public EventArgs<ShowEntityFailureEventArgs> {
 public:
  std::int32_t EntityId = 0;
  std::string EntityAssetName;
  std::string EntityGroupName;
  std::string ErrorMessage;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::EntityId, "EntityId", "the id asked for"),
                      Field(&Self::EntityAssetName, "EntityAssetName", "the entity's asset"),
                      Field(&Self::EntityGroupName, "EntityGroupName", "the group asked for"),
                      Field(&Self::ErrorMessage, "ErrorMessage", "why it failed"),
                      Field(&Self::UserData, "UserData", "the show's user data")};
  }
};

// An entity is hidden and its instance is back in its group's pool.
class HideEntityCompleteEventArgs final : public EventArgs<HideEntityCompleteEventArgs> {
 public:
  std::int32_t EntityId = 0;
  std::string EntityAssetName;
  // The group the entity was in; groups live as long as their manager.
  std::shared_ptr<framework::EntityGroup> EntityGroup;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::EntityId, "EntityId", "the entity's id"),
                      Field(&Self::EntityAssetName, "EntityAssetName", "the entity's asset"),
                      Field(&Self::EntityGroup, "EntityGroup", "the entity's group"),
                      Field(&Self::UserData, "UserData", "the hide's user data")};
  }
};

}  // namespace hearth::framework

#pragma once
// The entity manager as a framework component: entity groups by name, entities shown from object
// templates through the resource manager with a logic made by a factory, the attachment tree of
// shown entities, the per-frame update of their logics, and a pool of hidden instances per group
// reused by later shows of the same asset in that group. Owns the groups (and their root objects
// under its own object), the records of shows still loading and every entity instance.
//
// Rules a caller relies on:
// - A show always completes on a later frame (in this component's Update, or when the resource
//   manager delivers the template); then OnInit (a new instance), OnShow and the success event.
// - A show is refused (logged, failure event, nothing else happens) for an empty asset name, an
//   unknown group, and an id that is already shown or loading.
// - Hiding a loading entity cancels it: its template is released when it arrives, no event.
// - A logic whose OnInit or OnShow raises fails the show: the instance is destroyed, its asset
//   released, nothing stays registered, and the failure event fires. Other slots that raise are
//   logged and the manager's bookkeeping goes on.
// - Attaching moves the child's object under the parent's transform found by the path (the
//   parent's root when the path is empty or finds nothing), keeping its local placement;
//   detaching moves it back under its group's root, keeping its world placement.
// - `priority` orders nothing: every load starts at once.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/scene_object.h"
#include "framework/core/framework_component.h"
#include "framework/core/game_event_args.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic.h"
#include "framework/resource/asset.h"

namespace hearth::framework {

// Adds the entity's logic to the instance's root object and returns it.
using EntityLogicFactory = std::function<EntityLogic&(engine::SceneObject&)>;

class EntityComponent final : public FrameworkComponent {
 public:
  explicit EntityComponent(engine::SceneObject& owner);
  ~EntityComponent() override;
  std::string_view type_name() const override { return "EntityComponent"; }

  // Groups ----------------------------------------------------------------------------------
  // False when a group of that name exists already.
  bool AddEntityGroup(const std::string& name, float autoReleaseInterval, int capacity,
                      float expireTime, int priority);
  bool HasEntityGroup(const std::string& name) const;
  EntityGroup* GetEntityGroup(const std::string& name) const;
  std::shared_ptr<EntityGroup> SharedEntityGroup(const std::string& name) const;
  // In creation order.
  std::vector<EntityGroup*> GetAllEntityGroups() const;
  int EntityGroupCount() const { return static_cast<int>(groups_.size()); }

  // Showing and hiding ----------------------------------------------------------------------
  template <class TLogic>
  void ShowEntity(int entityId, const std::string& entityAssetName,
                  const std::string& entityGroupName, std::any userData = {}) {
    ShowEntity(
        entityId, typeid(TLogic).name(),
        [](engine::SceneObject& object) -> EntityLogic& { return object.AddComponent<TLogic>(); },
        entityAssetName, entityGroupName, 0, std::move(userData));
  }
  void ShowEntity(int entityId, std::string_view logicTypeName, EntityLogicFactory makeLogic,
                  const std::string& entityAssetName, const std::string& entityGroupName,
                  int priority, std::any userData);
  // A shown entity is hidden (its children first); a loading one is cancelled; any other id is
  // logged.
  void HideEntity(int id, std::any userData = {});
  void HideEntity(Entity& entity, std::any userData = {});
  void HideAllLoadedEntities(std::any userData = {});
  void HideAllLoadingEntities();

  // Queries ---------------------------------------------------------------------------------
  bool HasEntity(int id) const;
  bool IsLoadingEntity(int id) const;
  Entity* GetEntity(int id) const;
  // Group by group in creation order.
  std::vector<Entity*> GetAllLoadedEntities() const;
  std::vector<int> GetAllLoadingEntityIds() const;
  // Shown entities.
  int EntityCount() const { return static_cast<int>(shown_.size()); }

  // Attachment ------------------------------------------------------------------------------
  Entity* GetParentEntity(int childId) const;
  std::vector<Entity*> GetChildEntities(int parentId) const;
  // Both must be shown; a child attached elsewhere is detached first. Refused (logged) for the
  // entity itself and for a parent that hangs below the child.
  void AttachEntity(int childId, int parentId, std::string_view parentTransformPath = {},
                    std::any userData = {});
  void DetachEntity(int childId, std::any userData = {});
  void DetachChildEntities(int parentId, std::any userData = {});

  void Update() override;
  void OnDestroy() override;

 private:
  friend class Entity;
  struct Loading;

  // An instance destroyed behind the manager's back: out of every list, its asset given back.
  void Forget(Entity& entity);

  void StartLoad(std::unique_ptr<Loading> loading);
  // The record of a show still loading, taken out; null when the id is not loading or (for a
  // serial other than 0) belongs to a later show.
  std::unique_ptr<Loading> TakeLoading(int entityId, int serial);
  void OnLoaded(int entityId, int serial, const AssetPtr& asset, float duration);
  void OnLoadFailed(int entityId, int serial, const std::string& errorMessage);
  // Instantiates the template under the group's root, adds Entity and the logic; null (failure
  // event) when any step fails.
  Entity* CreateInstance(Loading& loading, const AssetPtr& asset);
  // Gives the instance the logic asked for (a new one, with OnInit, when its type differs);
  // false (instance destroyed, failure event) when the factory or OnInit raises.
  bool PrepareLogic(Entity& entity, Loading& loading);
  // Registers, activates, OnShow, success event; undoes everything (failure event) on a raise.
  void ShowInstance(Entity& entity, Loading& loading, float duration);
  void FailInstance(Entity& entity, Loading& loading, const std::string& why);
  void CompletePooledShows();
  void ReturnPooled(Loading& loading);
  void Refuse(int entityId, const std::string& assetName, const std::string& groupName,
              const std::string& errorMessage, std::any userData);
  // Queued on the event bus; dropped (back to the reference pool) when there is no bus.
  void Fire(std::unique_ptr<GameEventArgs> args);
  // A logic slot that raises is logged; the manager's bookkeeping goes on.
  template <class F>
  void GuardedSlot(const Entity& entity, const char* slot, F&& call);

  // Children first, then out of its parent, out of the books, OnHide; unless shutting down:
  // parked in the pool and the hide event.
  void HideShown(Entity& entity, bool isShutdown, const std::any& userData);
  void Unregister(Entity& entity);
  void Detach(Entity& child, const std::any& userData);
  void Park(Entity& entity);
  // OnRecycle (when `notify`), destroys the instance and gives back its asset.
  void Recycle(Entity* entity, bool notify);
  void DestroyInstance(engine::SceneObject& instance, AssetPtr asset);
  bool IsShown(const Entity* entity) const;
  void CompactLive();
  void ReleasePools();

  std::vector<std::shared_ptr<EntityGroup>> groups_;  // in creation order
  std::unordered_map<std::string, std::shared_ptr<EntityGroup>> groups_by_name_;
  std::unordered_map<int, std::unique_ptr<Loading>> loading_;
  std::vector<int> pooled_ready_;  // loading ids holding a pooled instance, in show order
  std::unordered_map<int, engine::Handle<Entity>> shown_;
  // The logics of shown entities, updated every frame; a hidden one leaves a null slot that the
  // next update compacts away, so hides during the walk are safe and the order stays.
  struct LiveSlot {
    engine::Handle<EntityLogic> logic;
    engine::Handle<Entity> entity;  // to renumber on compaction
    // Only ever prefetched, never read through: a stale address costs nothing.
    const void* logic_memory = nullptr;
    const void* update_data = nullptr;
  };
  std::vector<LiveSlot> live_;
  bool live_holes_ = false;
  int load_serial_ = 0;
  double clock_ = 0;  // unscaled seconds since the manager started
};

}  // namespace hearth::framework

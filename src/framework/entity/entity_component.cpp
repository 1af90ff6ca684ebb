/*
 * Shows, hides, pools and attaches entity instances, keyed by an id that is unique among shown and
 * loading entities. A show either loads its template and is completed in the load callback, or
 * reserves a pooled instance that the next Update completes; both ways meet in PrepareLogic and
 * ShowInstance. A hide takes children first, unregisters the instance and parks it in its group's
 * pool, from which ReleasePools later destroys what the group gives up. Entity logic may hide or
 * destroy entities from inside its slots, so showing, hiding and attaching recheck handles before
 * they go on.
 */
#include "framework/entity/entity_component.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/engine.h"
#include "engine/object_template.h"
#include "engine/profiler.h"
#include "engine/transform.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/entity/entity_events.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework {

namespace {
constexpr const char* kEntityGroupRootPrefix = "Entity Group - ";
}  // namespace

// What a show waits for while its template loads (or until the next update takes a pooled
// instance). The serial tells a cancelled show's late template from a new show of the same id.
struct EntityComponent::Loading {
  int id = 0;
  int serial = 0;
  std::string logic_type;
  EntityLogicFactory make_logic;
  std::string asset_name;
  std::shared_ptr<EntityGroup> group;
  std::any user_data;
  // Null when the show loads its template; otherwise the instance taken out of the pool for it,
  // which may be destroyed before the show completes.
  engine::Handle<Entity> pooled;
};

EntityComponent::EntityComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

// Defined here, where Loading is complete, because the loading table owns its entries through
// unique_ptr.
EntityComponent::~EntityComponent() = default;

// Groups ------------------------------------------------------------------------------------

bool EntityComponent::AddEntityGroup(const std::string& name, float autoReleaseInterval,
                                     int capacity, float expireTime, int priority) {
  if (groups_by_name_.contains(name)) return false;
  engine::SceneObject& helper = engine().CreateObject(kEntityGroupRootPrefix + name, &transform());
  groups_.push_back(std::make_shared<EntityGroup>(name, autoReleaseInterval, capacity, expireTime,
                                                  priority, helper));
  // Starts the first release interval now: a group added at clock 100 with an interval of 60 is
  // first released at 160, not at once.
  groups_.back()->last_release_ = clock_;
  groups_by_name_.emplace(name, groups_.back());
  return true;
}

bool EntityComponent::HasEntityGroup(const std::string& name) const {
  return groups_by_name_.contains(name);
}

EntityGroup* EntityComponent::GetEntityGroup(const std::string& name) const {
  return SharedEntityGroup(name).get();
}

std::shared_ptr<EntityGroup> EntityComponent::SharedEntityGroup(const std::string& name) const {
  const auto it = groups_by_name_.find(name);
  return it != groups_by_name_.end() ? it->second : nullptr;
}

std::vector<EntityGroup*> EntityComponent::GetAllEntityGroups() const {
  std::vector<EntityGroup*> all;
  all.reserve(groups_.size());
  for (const auto& group : groups_) all.push_back(group.get());
  return all;
}

// Showing -----------------------------------------------------------------------------------

void EntityComponent::ShowEntity(int entityId, std::string_view logicTypeName,
                                 EntityLogicFactory makeLogic, const std::string& entityAssetName,
                                 const std::string& entityGroupName, int /*priority*/,
                                 std::any userData) {
  // Moves the caller's user data away, so every use returns at once.
  auto refuse = [&](const std::string& why) {
    Refuse(entityId, entityAssetName, entityGroupName, "ShowEntity: " + why, std::move(userData));
  };
  if (entityAssetName.empty())
    return refuse(fmt::format("the entity asset name is empty (entity id {})", entityId));
  if (!makeLogic)
    return refuse(fmt::format("no logic factory for entity {} ('{}')", entityId, entityAssetName));
  std::shared_ptr<EntityGroup> group = SharedEntityGroup(entityGroupName);
  if (!group)
    return refuse(fmt::format("no entity group named '{}' for entity {} ('{}')", entityGroupName,
                              entityId, entityAssetName));
  if (shown_.contains(entityId))
    return refuse(fmt::format("entity id {} is already shown ('{}')", entityId, entityAssetName));
  if (loading_.contains(entityId))
    return refuse(fmt::format("entity id {} is already loading ('{}')", entityId, entityAssetName));

  auto loading = std::make_unique<Loading>();
  loading->id = entityId;
  loading->serial = ++load_serial_;
  loading->logic_type = std::string(logicTypeName);
  loading->make_logic = std::move(makeLogic);
  loading->asset_name = entityAssetName;
  loading->group = std::move(group);
  loading->user_data = std::move(userData);
  // A pooled instance is reserved here but shown in the next Update, so on this path OnInit and
  // OnShow don't run inside the caller's ShowEntity.
  if (Entity* pooled = loading->group->TakePooled(entityAssetName); pooled != nullptr) {
    loading->pooled = engine::Handle<Entity>(pooled);
    pooled_ready_.push_back(entityId);
    loading_.emplace(entityId, std::move(loading));
    return;
  }
  StartLoad(std::move(loading));
}

void EntityComponent::StartLoad(std::unique_ptr<Loading> loading) {
  auto* resources = GetComponent<ResourceComponent>(engine());
  if (resources == nullptr) {
    Refuse(loading->id, loading->asset_name, loading->group->Name(),
           fmt::format("ShowEntity: no resource component to load the entity '{}'",
                       loading->asset_name),
           std::move(loading->user_data));
    return;
  }
  const int entityId = loading->id;
  const int serial = loading->serial;
  const std::string assetName = loading->asset_name;
  // Stored before the load starts, so the callback finds the entry even if it runs inside
  // LoadAsset.
  loading_.insert_or_assign(entityId, std::move(loading));
  // Either component may be gone when the load ends, so the callbacks hold handles instead of
  // pointers.
  const engine::Handle<EntityComponent> self(this);
  const engine::Handle<ResourceComponent> loader(resources);
  resources->LoadAsset(
      assetName,
      [self, loader, entityId, serial](const std::string&, const AssetPtr& asset, float duration,
                                       const std::any&) {
        if (EntityComponent* manager = self.Get(); manager != nullptr) {
          manager->OnLoaded(entityId, serial, asset, duration);
        } else if (ResourceComponent* resources = loader.Get(); resources != nullptr) {
          resources->UnloadAsset(asset);  // nobody is left to show it
        }
      },
      [self, entityId, serial](const std::string&, LoadAssetStatus, const std::string& errorMessage,
                               const std::any&) {
        if (EntityComponent* manager = self.Get(); manager != nullptr) {
          manager->OnLoadFailed(entityId, serial, errorMessage);
        }
      });
}

// Removes and returns the waiting show, or null if it is gone or replaced. Id 7 shown with serial
// 3, hidden, then shown again with serial 4: the late template asks for 3, finds 4 and gets null.
// Serial 0 matches whichever show waits.
std::unique_ptr<EntityComponent::Loading> EntityComponent::TakeLoading(int entityId, int serial) {
  const auto it = loading_.find(entityId);
  if (it == loading_.end() || (serial != 0 && it->second->serial != serial)) return nullptr;
  std::unique_ptr<Loading> loading = std::move(it->second);
  loading_.erase(it);
  return loading;
}

void EntityComponent::OnLoaded(int entityId, int serial, const AssetPtr& asset, float duration) {
  std::unique_ptr<Loading> loading = TakeLoading(entityId, serial);
  if (!loading) {
    // Hidden while loading: released as it arrives, never shown.
    if (auto* resources = GetComponent<ResourceComponent>(engine())) resources->UnloadAsset(asset);
    return;
  }
  Entity* entity = CreateInstance(*loading, asset);
  if (entity != nullptr) ShowInstance(*entity, *loading, duration);
}

void EntityComponent::OnLoadFailed(int entityId, int serial, const std::string& errorMessage) {
  std::unique_ptr<Loading> loading = TakeLoading(entityId, serial);
  if (!loading) return;
  Refuse(entityId, loading->asset_name, loading->group->Name(),
         fmt::format("ShowEntity: cannot load the entity asset '{}' (entity id {}): {}",
                     loading->asset_name, entityId, errorMessage),
         std::move(loading->user_data));
}

// Builds a new instance below the group's helper object and takes over one asset reference. Null
// means that the failure has been reported and the reference given back, so the caller has nothing
// left to do.
Entity* EntityComponent::CreateInstance(Loading& loading, const AssetPtr& asset) {
  auto fail = [&](const std::string& why) -> Entity* {
    Refuse(loading.id, loading.asset_name, loading.group->Name(), "ShowEntity: " + why,
           loading.user_data);
    return nullptr;
  };
  const engine::ObjectTemplate* prefab = asset ? asset->object_template() : nullptr;
  if (prefab == nullptr) {
    if (auto* resources = GetComponent<ResourceComponent>(engine())) resources->UnloadAsset(asset);
    return fail(
        fmt::format("the entity asset is not an object template: '{}'", loading.asset_name));
  }
  engine::SceneObject* instance = nullptr;
  try {
    instance = &prefab->Instantiate(engine(), &loading.group->Helper().transform());
  } catch (const std::exception& e) {
    if (auto* resources = GetComponent<ResourceComponent>(engine())) resources->UnloadAsset(asset);
    return fail(fmt::format("cannot create the entity '{}' (entity id {}): {}", loading.asset_name,
                            loading.id, e.what()));
  }
  Entity& entity = instance->AddComponent<Entity>();
  entity.manager_ = engine::Handle<EntityComponent>(this);
  entity.asset_name_ = loading.asset_name;
  // From here the instance carries the asset reference, so a failing logic gives it back through
  // FailInstance rather than in this method.
  entity.asset_ = asset;
  entity.group_ = loading.group;
  if (!PrepareLogic(entity, loading)) return nullptr;
  return &entity;
}

// Makes sure the instance carries logic of the requested type. A pooled instance of the same type
// keeps its logic and doesn't get OnInit again; for another type the old logic gets OnRecycle, is
// destroyed, and the factory makes a new one. False means the instance is destroyed and the
// failure reported.
bool EntityComponent::PrepareLogic(Entity& entity, Loading& loading) {
  if (entity.logic_type_name_ == loading.logic_type && !entity.logic_.IsNull()) return true;
  engine::SceneObject& instance = entity.scene_object();
  if (EntityLogic* old = entity.logic_.Get(); old != nullptr) {
    GuardedSlot(entity, "OnRecycle", [](EntityLogic& logic) { logic.OnRecycle(); });
    engine().Destroy(*old, true);
  }
  entity.logic_type_name_ = loading.logic_type;
  entity.id_ = loading.id;  // OnInit already knows its entity
  const char* slot = "its logic factory";
  try {
    EntityLogic& logic = loading.make_logic(instance);
    entity.logic_ = engine::Handle<EntityLogic>(&logic);
    // Linked before OnInit so that the logic can reach its entity from there.
    logic.entity_ = engine::Handle<Entity>(&entity);
    slot = "OnInit";
    logic.OnInit(loading.user_data);
    return true;
  } catch (const std::exception& e) {
    FailInstance(entity, loading,
                 fmt::format("the entity logic raised in {} ('{}', entity id {}): {}", slot,
                             loading.asset_name, loading.id, e.what()));
    return false;
  }
}

// Registers the instance by id, in its group and in the update list before OnShow, so the logic
// can look itself up or hide itself from there.
void EntityComponent::ShowInstance(Entity& entity, Loading& loading, float duration) {
  const engine::Handle<Entity> handle(&entity);
  entity.id_ = loading.id;
  entity.group_ = loading.group;
  entity.last_use_ = clock_;
  shown_.insert_or_assign(loading.id, handle);
  loading.group->Add(entity);
  entity.live_index_ = static_cast<int>(live_.size());
  EntityLogic* logic = entity.logic_.Get();
  // The two raw pointers only feed the prefetch in Update; the call itself goes through the
  // handle, which notices a destroyed logic.
  live_.push_back({entity.logic_, handle, logic, logic != nullptr ? logic->UpdateData() : nullptr});
  entity.scene_object().SetActive(true);
  try {
    if (EntityLogic* logic = entity.logic_.Get(); logic != nullptr)
      logic->OnShow(loading.user_data);
  } catch (const std::exception& e) {
    if (Entity* alive = handle.Get(); alive != nullptr) {
      Unregister(*alive);
      FailInstance(*alive, loading,
                   fmt::format("the entity logic raised in OnShow ('{}', entity id {}): {}",
                               loading.asset_name, loading.id, e.what()));
    }
    return;
  }
  // The logic destroyed or hid its own instance: no success to announce.
  if (handle.IsNull() || !IsShown(handle.Get())) return;
  auto args = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
  args->Fill(loading.logic_type, handle, duration, std::move(loading.user_data));
  Fire(std::move(args));
}

void EntityComponent::FailInstance(Entity& entity, Loading& loading, const std::string& why) {
  // Set before the destruction so that Entity::OnDestroy doesn't call Forget and give back the
  // asset a second time.
  entity.released_ = true;
  DestroyInstance(entity.scene_object(), entity.asset_);
  Refuse(loading.id, loading.asset_name, loading.group->Name(), "ShowEntity: " + why,
         std::move(loading.user_data));
}

void EntityComponent::CompletePooledShows() {
  if (pooled_ready_.empty()) return;
  // Swapped out so that a pooled show requested by logic code in this loop waits for the next
  // Update instead of growing the list being walked.
  std::vector<int> ready;
  ready.swap(pooled_ready_);
  for (const int entityId : ready) {
    const auto it = loading_.find(entityId);
    if (it == loading_.end() || it->second->pooled.IsNull()) {
      // Cancelled, or its instance was destroyed meanwhile: then it loads like a new one.
      if (it != loading_.end()) {
        std::unique_ptr<Loading> loading = TakeLoading(entityId, 0);
        StartLoad(std::move(loading));
      }
      continue;
    }
    // Leaves the loading table before any logic runs, so during OnShow the id counts as shown and
    // not as loading.
    std::unique_ptr<Loading> loading = TakeLoading(entityId, 0);
    Entity& entity = *loading->pooled;
    if (PrepareLogic(entity, *loading)) ShowInstance(entity, *loading, 0);
  }
  // Keeps the buffer for the next frame's shows.
  if (pooled_ready_.empty()) pooled_ready_.swap(ready), pooled_ready_.clear();
}

void EntityComponent::Refuse(int entityId, const std::string& assetName,
                             const std::string& groupName, const std::string& errorMessage,
                             std::any userData) {
  engine().log().Error(errorMessage);
  auto args = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
  args->Fill(entityId, assetName, groupName, errorMessage, std::move(userData));
  Fire(std::move(args));
}

// Takes ownership; without an event component the arguments go back to the pool unfired.
void EntityComponent::Fire(std::unique_ptr<GameEventArgs> args) {
  if (auto* bus = GetComponent<EventComponent>(engine()); bus != nullptr) {
    bus->Fire(this, std::move(args));
  } else {
    ReferencePool::Release(std::move(args));
  }
}

// Calls one slot of the entity's logic, if it has any, and logs an exception so that hiding,
// attaching or recycling carries on. The slot may destroy the entity, which is why hiding and
// attaching hold handles across the call.
template <class F>
void EntityComponent::GuardedSlot(const Entity& entity, const char* slot, F&& call) {
  EntityLogic* logic = entity.logic_.Get();
  if (logic == nullptr) return;
  try {
    call(*logic);
  } catch (const std::exception& e) {
    engine().log().Exception(fmt::format("entity logic raised in {} ('{}', entity id {}): {}", slot,
                                         entity.asset_name_, entity.id_, e.what()));
  }
}

// Hiding ------------------------------------------------------------------------------------

void EntityComponent::HideEntity(int id, std::any userData) {
  if (Entity* entity = GetEntity(id); entity != nullptr) {
    HideShown(*entity, false, userData);
    return;
  }
  // Cancels a show that is still waiting: a pooled instance returns to its pool, a template that
  // arrives later finds no entry and is released, and no hide event is fired.
  if (std::unique_ptr<Loading> loading = TakeLoading(id, 0)) {
    ReturnPooled(*loading);
    return;
  }
  engine().log().Error("HideEntity: no shown or loading entity has id {}", id);
}

void EntityComponent::HideEntity(Entity& entity, std::any userData) {
  if (!IsShown(&entity)) {
    engine().log().Error("HideEntity: the entity is not shown in this manager: '{}' (id {})",
                         entity.EntityAssetName(), entity.Id());
    return;
  }
  HideShown(entity, false, userData);
}

void EntityComponent::HideAllLoadedEntities(std::any userData) {
  // Held as handles and checked again per turn, because hiding a parent hides its children and a
  // logic may destroy others.
  std::vector<engine::Handle<Entity>> entities;
  for (Entity* entity : GetAllLoadedEntities()) entities.emplace_back(entity);
  for (const auto& handle : entities) {
    if (Entity* entity = handle.Get(); entity != nullptr && IsShown(entity)) {
      HideShown(*entity, false, userData);
    }
  }
}

// Clears the table without stopping the loads; each late template is released in OnLoaded when its
// entry is missing.
void EntityComponent::HideAllLoadingEntities() {
  for (auto& [id, loading] : loading_) ReturnPooled(*loading);
  loading_.clear();
  pooled_ready_.clear();
}

void EntityComponent::ReturnPooled(Loading& loading) {
  if (Entity* pooled = loading.pooled.Get(); pooled != nullptr) loading.group->Pool(*pooled);
}

// Hides children before their parent, detaches the entity from its own parent, unregisters it and
// then calls OnHide. For a shown A with child B, B's OnHide runs before A's. At shutdown there is
// no event and no parking, since OnDestroy recycles the instances itself.
void EntityComponent::HideShown(Entity& entity, bool isShutdown, const std::any& userData) {
  if (entity.hiding_) return;  // a logic that hides itself again from OnHide
  const engine::Handle<Entity> handle(&entity);
  entity.hiding_ = true;
  // Copied because each hidden child detaches itself and so erases its entry from the original
  // list.
  const std::vector<engine::Handle<Entity>> children = entity.children_;
  for (const auto& child : children) {
    if (Entity* alive = child.Get(); alive != nullptr && IsShown(alive)) {
      HideShown(*alive, isShutdown, userData);
    }
  }
  if (handle.IsNull()) return;
  Detach(entity, userData);
  if (handle.IsNull()) return;
  Unregister(entity);
  GuardedSlot(entity, "OnHide", [&](EntityLogic& logic) { logic.OnHide(isShutdown, userData); });
  if (Entity* alive = handle.Get(); alive != nullptr) alive->hiding_ = false;
  if (isShutdown || handle.IsNull()) return;
  auto args = ReferencePool::Acquire<HideEntityCompleteEventArgs>();
  // Filled before Park, which destroys the entity when its group is gone.
  args->Fill(entity.id_, entity.asset_name_, entity.group_.lock(), userData);
  Park(entity);
  Fire(std::move(args));
}

void EntityComponent::Unregister(Entity& entity) {
  // A pooled instance keeps its last id, which another instance may show by now; comparing the
  // pointer leaves that one registered.
  if (const auto it = shown_.find(entity.id_); it != shown_.end() && it->second.Get() == &entity) {
    shown_.erase(it);
  }
  if (std::shared_ptr<EntityGroup> group = entity.group_.lock()) group->Remove(entity);
  if (entity.live_index_ >= 0 && entity.live_index_ < static_cast<int>(live_.size())) {
    // Blanked instead of erased, because Update may be walking the list and the other entities'
    // indices must stay valid. CompactLive closes the hole later.
    live_[static_cast<std::size_t>(entity.live_index_)] = {};
    live_holes_ = true;
  }
  entity.live_index_ = -1;
}

void EntityComponent::Park(Entity& entity) {
  std::shared_ptr<EntityGroup> group = entity.group_.lock();
  entity.scene_object().SetActive(false);
  entity.last_use_ = clock_;
  // Without a group helper there is no pool to return to, so the instance is destroyed.
  if (!group || group->helper_.IsNull()) {
    Recycle(&entity, true);
    return;
  }
  entity.transform().SetParent(&group->Helper().transform(), false);
  group->Pool(entity);
}

void EntityComponent::Recycle(Entity* entity, bool notify) {
  if (entity == nullptr) return;
  if (notify) GuardedSlot(*entity, "OnRecycle", [](EntityLogic& logic) { logic.OnRecycle(); });
  entity->released_ = true;
  DestroyInstance(entity->scene_object(), entity->asset_);
}

// The asset is taken by value: the entity that held it goes with the instance, and the reference
// is needed afterwards. The instance is destroyed first, so the template stays held until its copy
// is gone.
void EntityComponent::DestroyInstance(engine::SceneObject& instance, AssetPtr asset) {
  engine().Destroy(instance, true);
  if (auto* resources = GetComponent<ResourceComponent>(engine()); resources && asset) {
    resources->UnloadAsset(asset);
  }
}

// Cleans up after an instance destroyed outside the manager. The instance is already going, so
// this gives back the asset and removes it from its parent's list, but destroys nothing.
void EntityComponent::Forget(Entity& entity) {
  Unregister(entity);
  if (Entity* parent = entity.parent_.Get(); parent != nullptr) {
    std::erase(parent->children_, engine::Handle<Entity>(&entity));
  }
  entity.parent_.Reset();
  if (auto* resources = GetComponent<ResourceComponent>(engine()); resources && entity.asset_) {
    resources->UnloadAsset(entity.asset_);
  }
  entity.asset_.reset();
  entity.released_ = true;
}

// Queries -----------------------------------------------------------------------------------

bool EntityComponent::HasEntity(int id) const {
  return GetEntity(id) != nullptr;
}

bool EntityComponent::IsLoadingEntity(int id) const {
  return loading_.contains(id);
}

Entity* EntityComponent::GetEntity(int id) const {
  const auto it = shown_.find(id);
  return it != shown_.end() ? it->second.Get() : nullptr;
}

std::vector<Entity*> EntityComponent::GetAllLoadedEntities() const {
  std::vector<Entity*> all;
  all.reserve(shown_.size());
  for (const auto& group : groups_) {
    for (Entity* entity : group->GetAllEntities()) all.push_back(entity);
  }
  return all;
}

std::vector<int> EntityComponent::GetAllLoadingEntityIds() const {
  std::vector<int> ids;
  ids.reserve(loading_.size());
  for (const auto& [id, loading] : loading_) ids.push_back(id);
  return ids;
}

// Compares the instance as well as the id, since a parked entity keeps the id of its last show.
// The pointer must not be null.
bool EntityComponent::IsShown(const Entity* entity) const {
  const auto it = shown_.find(entity->id_);
  return it != shown_.end() && it->second.Get() == entity;
}

// Attachment --------------------------------------------------------------------------------

Entity* EntityComponent::GetParentEntity(int childId) const {
  const Entity* child = GetEntity(childId);
  return child != nullptr ? child->parent_.Get() : nullptr;
}

std::vector<Entity*> EntityComponent::GetChildEntities(int parentId) const {
  std::vector<Entity*> children;
  if (const Entity* parent = GetEntity(parentId); parent != nullptr) {
    for (const auto& child : parent->children_) {
      if (Entity* alive = child.Get(); alive != nullptr) children.push_back(alive);
    }
  }
  return children;
}

void EntityComponent::AttachEntity(int childId, int parentId, std::string_view parentTransformPath,
                                   std::any userData) {
  Entity* child = GetEntity(childId);
  Entity* parent = GetEntity(parentId);
  if (child == nullptr || parent == nullptr) {
    engine().log().Error("AttachEntity: entity {} is not shown",
                         child == nullptr ? childId : parentId);
    return;
  }
  // Refuses a loop. If C hangs below B and B below A, attaching A to C walks C, B, A and meets the
  // child; attaching an entity to itself stops at the first step.
  for (const Entity* above = parent; above != nullptr; above = above->parent_.Get()) {
    if (above == child) {
      engine().log().Error("AttachEntity: entity {} cannot hang below itself (parent {})", childId,
                           parentId);
      return;
    }
  }
  const engine::Handle<Entity> childHandle(child);
  const engine::Handle<Entity> parentHandle(parent);
  Detach(*child, userData);
  if (childHandle.IsNull() || parentHandle.IsNull()) return;
  engine::Transform* at = &parent->transform();
  if (!parentTransformPath.empty()) {
    if (engine::Transform* found = parent->transform().Find(parentTransformPath)) {
      at = found;
    } else {
      engine().log().Warning("AttachEntity: entity {} has no transform '{}'; attached to its root",
                             parentId, parentTransformPath);
    }
  }
  const engine::Handle<engine::Transform> atHandle(at);
  child->transform().SetParent(at, false);
  // Both links are in place before the slots run, so the logic sees the finished tree.
  child->parent_ = parentHandle;
  parent->children_.push_back(childHandle);
  EntityLogic* childLogic = child->logic_.Get();
  EntityLogic* parentLogic = parent->logic_.Get();
  if (childLogic == nullptr || parentLogic == nullptr) return;
  const engine::Handle<EntityLogic> parentLogicHandle(parentLogic);
  const engine::Handle<EntityLogic> childLogicHandle(childLogic);
  GuardedSlot(*child, "OnAttachTo",
              [&](EntityLogic& logic) { logic.OnAttachTo(*parentLogic, *at, userData); });
  // OnAttachTo may have destroyed what the next call refers to: the parent, the child's logic or
  // the transform it hangs from.
  if (parentHandle.IsNull() || childLogicHandle.IsNull() || atHandle.IsNull()) return;
  GuardedSlot(*parentHandle, "OnAttached",
              [&](EntityLogic& logic) { logic.OnAttached(*childLogic, *at, userData); });
}

void EntityComponent::DetachEntity(int childId, std::any userData) {
  Entity* child = GetEntity(childId);
  if (child == nullptr) {
    engine().log().Error("DetachEntity: entity {} is not shown", childId);
    return;
  }
  Detach(*child, userData);
}

void EntityComponent::DetachChildEntities(int parentId, std::any userData) {
  const Entity* parent = GetEntity(parentId);
  if (parent == nullptr) {
    engine().log().Error("DetachChildEntities: entity {} is not shown", parentId);
    return;
  }
  const std::vector<engine::Handle<Entity>> children = parent->children_;
  for (const auto& child : children) {
    if (Entity* alive = child.Get(); alive != nullptr) Detach(*alive, userData);
  }
}

// Undoes one attachment and does nothing for an entity without a parent. Moves the child back
// below its group's helper, then tells the parent before the child, the reverse of attaching.
void EntityComponent::Detach(Entity& child, const std::any& userData) {
  Entity* parent = child.parent_.Get();
  // Cleared before any slot runs, so a slot that detaches the same child again finds no parent and
  // stops there.
  child.parent_.Reset();
  if (parent == nullptr) return;
  const engine::Handle<Entity> childHandle(&child);
  const engine::Handle<Entity> parentHandle(parent);
  std::erase(parent->children_, childHandle);
  if (std::shared_ptr<EntityGroup> group = child.group_.lock(); group && !group->helper_.IsNull()) {
    child.transform().SetParent(&group->Helper().transform(), true);
  }
  EntityLogic* childLogic = child.logic_.Get();
  EntityLogic* parentLogic = parent->logic_.Get();
  if (childLogic == nullptr || parentLogic == nullptr) return;
  const engine::Handle<EntityLogic> childLogicHandle(childLogic);
  GuardedSlot(*parent, "OnDetached",
              [&](EntityLogic& logic) { logic.OnDetached(*childLogic, userData); });
  if (childHandle.IsNull() || parentHandle.IsNull() || childLogicHandle.IsNull()) return;
  GuardedSlot(child, "OnDetachFrom",
              [&](EntityLogic& logic) { logic.OnDetachFrom(*parentLogic, userData); });
}

// Frame and teardown ------------------------------------------------------------------------

void EntityComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "Entity.OnUpdate", "script");
  const float elapseSeconds = engine().time().deltaTime();
  const float realElapseSeconds = engine().time().unscaledDeltaTime();
  // Unscaled time, so pooled instances go on aging while the game's time scale is zero.
  clock_ += realElapseSeconds;
  // Runs before the count is taken, so a pooled entity shown here gets OnUpdate in the same frame.
  CompletePooledShows();
  // By index: a logic may hide entities (leaving null slots) while the walk goes on.
  const std::size_t count = live_.size();
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < count; ++i) {
    // Fetches four slots ahead, so at slot 0 the memory for slot 4 is on its way. A prefetch is a
    // hint that doesn't fault, so an address that has gone stale does no harm.
    if (i + kAhead < count) {
      __builtin_prefetch(live_[i + kAhead].logic_memory);
      // The data may straddle two cache lines.
      const char* data = static_cast<const char*>(live_[i + kAhead].update_data);
      if (data != nullptr) {
        __builtin_prefetch(data);
        // With 64-byte lines, data starting 40 bytes into a line reaches the next one at 40 + 32 =
        // 72.
        __builtin_prefetch(data + 32);
      }
    }
    EntityLogic* logic = live_[i].logic.Get();
    if (logic == nullptr) continue;
    try {
      logic->OnUpdate(elapseSeconds, realElapseSeconds);
    } catch (const std::exception& e) {
      engine().log().Exception(
          fmt::format("entity logic raised in OnUpdate ({}): {}", logic->Name(), e.what()));
    }
  }
  // Waits until the walk is over, because compaction changes the indices the walk relies on.
  if (live_holes_) CompactLive();
  ReleasePools();
}

// Closes the holes in one pass, keeping the update order and renumbering live_index_. Slots A,
// empty, C become A at 0 and C at 1, and the list shrinks to two.
void EntityComponent::CompactLive() {
  live_holes_ = false;
  std::size_t kept = 0;
  for (LiveSlot& slot : live_) {
    Entity* entity = slot.entity.Get();
    if (entity == nullptr || entity->live_index_ < 0) continue;
    entity->live_index_ = static_cast<int>(kept);
    live_[kept++] = std::move(slot);
  }
  live_.resize(kept);
}

void EntityComponent::ReleasePools() {
  for (const auto& group : groups_) {
    // Each group has its own interval: with 60 and a last release at 100, clock 159 skips the
    // group and 160 releases it.
    if (clock_ - group->last_release_ < group->InstanceAutoReleaseInterval()) continue;
    group->last_release_ = clock_;
    for (Entity* entity : group->TakeReleasable(clock_)) Recycle(entity, true);
  }
}

// Tears down in an order that lets instances go before the objects they hang from: hide what is
// shown, return reserved instances to their pools, destroy the shown instances, then for each
// group its pooled instances and last its helper.
void EntityComponent::OnDestroy() {
  std::vector<engine::Handle<Entity>> shown;
  for (Entity* entity : GetAllLoadedEntities()) shown.emplace_back(entity);
  for (const auto& handle : shown) {
    if (Entity* entity = handle.Get(); entity != nullptr && IsShown(entity)) {
      HideShown(*entity, true, {});
    }
  }
  // Comes before the pools are drained, so that instances reserved for a waiting show are back in
  // them and get recycled too.
  HideAllLoadingEntities();
  for (const auto& handle : shown) Recycle(handle.Get(), true);
  for (const auto& group : groups_) {
    for (Entity* entity : group->TakeAllPooled()) Recycle(entity, true);
    if (engine::SceneObject* helper = group->helper_.Get(); helper != nullptr) {
      engine().Destroy(*helper, true);
    }
  }
  live_.clear();
}

}  // namespace hearth::framework

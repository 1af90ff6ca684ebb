#pragma once
// An entity group: a named set of shown entities with a pool of hidden instances, and the rules
// for releasing pooled instances (checked every auto-release interval; instances unused for the
// expire time leave while the pool holds more than the capacity). Created and kept by the entity
// manager; its root object ("Entity Group - <name>") sits under the manager's object and holds
// every instance of the group that is not attached to another entity.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace hearth::engine {
class SceneObject;
}

namespace hearth::framework {

class Entity;

class EntityGroup final : public std::enable_shared_from_this<EntityGroup> {
 public:
  EntityGroup(std::string name, float autoReleaseInterval, int capacity, float expireTime,
              int priority, engine::SceneObject& helper);
  EntityGroup(const EntityGroup&) = delete;
  EntityGroup& operator=(const EntityGroup&) = delete;

  const std::string& Name() const { return name_; }
  float InstanceAutoReleaseInterval() const { return auto_release_interval_; }
  void set_InstanceAutoReleaseInterval(float seconds) { auto_release_interval_ = seconds; }
  int InstanceCapacity() const { return capacity_; }
  void set_InstanceCapacity(int capacity) { capacity_ = capacity; }
  float InstanceExpireTime() const { return expire_time_; }
  void set_InstanceExpireTime(float seconds) { expire_time_ = seconds; }
  int InstancePriority() const { return priority_; }
  void set_InstancePriority(int priority) { priority_ = priority; }

  // Shown entities of the group.
  int EntityCount() const;
  // In no particular order.
  std::vector<Entity*> GetAllEntities() const;
  bool HasEntity(int id) const;
  Entity* GetEntity(int id) const;
  // Hidden instances waiting in the pool (all assets, or one).
  int PooledInstanceCount() const { return static_cast<int>(pool_.size()); }
  int PooledInstanceCount(const std::string& assetName) const;
  // The group's root object; throws DestroyedObjectError once it is gone.
  engine::SceneObject& Helper() const;

 private:
  friend class EntityComponent;

  void Add(Entity& entity);
  void Remove(const Entity& entity);
  // The newest pooled instance of that asset that still exists, taken out; nullptr when none.
  Entity* TakePooled(const std::string& assetName);
  void Pool(Entity& entity);
  // Pooled instances to recycle now: the oldest expired ones beyond the capacity.
  std::vector<Entity*> TakeReleasable(double now);
  std::vector<Entity*> TakeAllPooled();
  // Forgets entries whose objects someone else destroyed.
  void DropDestroyed();

  std::string name_;
  float auto_release_interval_;
  int capacity_;
  float expire_time_;
  int priority_;
  engine::Handle<engine::SceneObject> helper_;
  std::unordered_map<int, engine::Handle<Entity>> entities_;  // shown, by id
  std::vector<engine::Handle<Entity>> pool_;                  // hidden, oldest first
  double last_release_ = 0;  // manager clock at the last release pass
};

}  // namespace hearth::framework

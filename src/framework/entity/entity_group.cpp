/*
 * Keeps one group's books: a map from id to registered entity and a list of hidden instances
 * waiting for reuse. Both hold handles, so an entity destroyed elsewhere reads as null here.
 * Registering and pooling are separate steps: Pool leaves the id map alone, and instances taken
 * from the pool are only unlisted, so the caller must reuse or destroy them.
 */
#include "framework/entity/entity_group.h"

#include <algorithm>
#include <utility>

#include "engine/scene_object.h"
#include "framework/entity/entity.h"

namespace hearth::framework {

EntityGroup::EntityGroup(std::string name, float autoReleaseInterval, int capacity,
                         float expireTime, int priority, engine::SceneObject& helper)
    : name_(std::move(name)),
      auto_release_interval_(autoReleaseInterval),
      capacity_(capacity),
      expire_time_(expireTime),
      priority_(priority),
      helper_(&helper) {}

int EntityGroup::EntityCount() const {
  // Counts map entries, including one whose entity is gone, so it can exceed what GetAllEntities
  // returns.
  return static_cast<int>(entities_.size());
}

std::vector<Entity*> EntityGroup::GetAllEntities() const {
  std::vector<Entity*> all;
  all.reserve(entities_.size());
  for (const auto& [id, handle] : entities_) {
    if (Entity* entity = handle.Get(); entity != nullptr) all.push_back(entity);
  }
  return all;
}

bool EntityGroup::HasEntity(int id) const {
  return GetEntity(id) != nullptr;
}

Entity* EntityGroup::GetEntity(int id) const {
  const auto it = entities_.find(id);
  return it != entities_.end() ? it->second.Get() : nullptr;
}

int EntityGroup::PooledInstanceCount(const std::string& assetName) const {
  return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [&](const auto& handle) {
    const Entity* entity = handle.Get();
    return entity != nullptr && entity->EntityAssetName() == assetName;
  }));
}

engine::SceneObject& EntityGroup::Helper() const {
  return *helper_;
}

void EntityGroup::Add(Entity& entity) {
  entities_.insert_or_assign(entity.Id(), engine::Handle<Entity>(&entity));
}

void EntityGroup::Remove(const Entity& entity) {
  // Looks up by the entity's current id, so call it before that id changes.
  entities_.erase(entity.Id());
}

Entity* EntityGroup::TakePooled(const std::string& assetName) {
  for (auto it = pool_.rbegin(); it != pool_.rend(); ++it) {
    Entity* entity = it->Get();
    if (entity != nullptr && entity->EntityAssetName() == assetName) {
      // A reverse iterator's base() lies one past its element; stepping on first gives the element
      // itself. For the last of three, base() is index 3 and this is index 2.
      pool_.erase(std::next(it).base());
      return entity;
    }
  }
  return nullptr;
}

void EntityGroup::Pool(Entity& entity) {
  // Appending keeps the latest at the back, where TakePooled starts, and the oldest at the front,
  // where TakeReleasable starts.
  pool_.emplace_back(&entity);
}

std::vector<Entity*> EntityGroup::TakeReleasable(double now) {
  std::vector<Entity*> out;
  // Must come first: the loop below dereferences without a null check, and dead handles would
  // inflate the surplus.
  DropDestroyed();
  // Signed, so a pool under capacity gives a negative surplus and releases nothing. With 5 pooled
  // and capacity 3, at most 2 go, and only expired ones.
  auto over = static_cast<std::ptrdiff_t>(pool_.size()) - std::max(capacity_, 0);
  for (auto it = pool_.begin(); over > 0 && it != pool_.end();) {
    Entity* entity = it->Get();
    if (entity->last_use_ + expire_time_ <= now) {
      out.push_back(entity);
      it = pool_.erase(it);
      --over;
    } else {
      ++it;
    }
  }
  return out;
}

std::vector<Entity*> EntityGroup::TakeAllPooled() {
  std::vector<Entity*> out;
  for (const auto& handle : pool_) {
    if (Entity* entity = handle.Get(); entity != nullptr) out.push_back(entity);
  }
  pool_.clear();
  return out;
}

void EntityGroup::DropDestroyed() {
  std::erase_if(pool_, [](const auto& handle) { return handle.IsNull(); });
}

}  // namespace hearth::framework

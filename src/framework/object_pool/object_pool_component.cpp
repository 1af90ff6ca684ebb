/*
 * Pools are held twice, in a vector for creation order and in a map for lookup by name, and each
 * change updates both. Creation runs AcceptsName, then builds the pool, then calls Add. Each frame
 * Update advances the clock that the pools receive by reference, then lets them release. The
 * release loops run over copies, so a hook may change the set of pools.
 */
#include "framework/object_pool/object_pool_component.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/profiler.h"

namespace hearth::framework {

ObjectPoolComponent::ObjectPoolComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

ObjectPoolComponent::~ObjectPoolComponent() = default;

bool ObjectPoolComponent::AcceptsName(const std::string& name) const {
  if (!pools_by_name_.contains(name)) return true;
  engine().log().Error("CreateObjectPool: an object pool named '{}' exists already", name);
  return false;
}

// The name must have passed AcceptsName: on a duplicate, emplace would change nothing while
// push_back still appended, and the containers would disagree.
void ObjectPoolComponent::Add(std::shared_ptr<ObjectPoolBase> pool) {
  pools_by_name_.emplace(pool->Name(), pool);
  pools_.push_back(std::move(pool));
}

std::shared_ptr<ObjectPoolBase> ObjectPoolComponent::GetObjectPool(const std::string& name) const {
  const auto it = pools_by_name_.find(name);
  return it != pools_by_name_.end() ? it->second : nullptr;
}

std::vector<std::shared_ptr<ObjectPoolBase>> ObjectPoolComponent::GetAllObjectPools(
    bool sortByPriority) const {
  std::vector<std::shared_ptr<ObjectPoolBase>> all = pools_;
  if (sortByPriority) {
    std::ranges::stable_sort(
        all, [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
  }
  return all;
}

bool ObjectPoolComponent::DestroyObjectPool(const std::string& name) {
  const auto it = pools_by_name_.find(name);
  if (it == pools_by_name_.end()) return false;
  // Keeps the pool alive once both containers drop it. It is unlisted before Shutdown, so release
  // hooks no longer find it by name.
  std::shared_ptr<ObjectPoolBase> pool = it->second;
  pools_by_name_.erase(it);
  std::erase(pools_, pool);
  pool->Shutdown();
  return true;
}

void ObjectPoolComponent::Release() {
  for (const auto& pool : GetAllObjectPools()) pool->Release();
}

void ObjectPoolComponent::ReleaseAllUnused() {
  for (const auto& pool : GetAllObjectPools()) pool->ReleaseAllUnused();
}

void ObjectPoolComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "ObjectPool.OnUpdate", "script");
  clock_ += engine().time().unscaledDeltaTime();
  // A copy: a release hook may create or destroy pools.
  for (const auto& pool : GetAllObjectPools()) {
    // A hook of an earlier pool may have destroyed this one, which the copy still holds.
    if (!pool->IsShutdown()) pool->Update();
  }
}

void ObjectPoolComponent::OnDestroy() {
  std::vector<std::shared_ptr<ObjectPoolBase>> pools;
  // Both containers are emptied before the first Shutdown, so release hooks find none of these
  // pools.
  pools.swap(pools_);
  pools_by_name_.clear();
  for (const auto& pool : pools) pool->Shutdown();
}

}  // namespace hearth::framework

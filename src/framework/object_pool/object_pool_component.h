#pragma once
// The object-pool manager as a framework component: named pools of reusable objects, released by
// its Update every pool's AutoReleaseInterval seconds of unscaled time (the engine's clock).
// Owns the pools; destroying a pool or the component releases every object with isShutdown.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/framework_component.h"
#include "framework/object_pool/object_base.h"
#include "framework/object_pool/object_pool.h"

namespace hearth::framework {

class ObjectPoolComponent final : public FrameworkComponent {
 public:
  static constexpr float kForever = std::numeric_limits<float>::max();
  static constexpr int kUnbounded = std::numeric_limits<int>::max();

  explicit ObjectPoolComponent(engine::SceneObject& owner);
  ~ObjectPoolComponent() override;
  std::string_view type_name() const override { return "ObjectPoolComponent"; }

  // Null (logged) when a pool of that name exists already.
  template <class T>
  std::shared_ptr<ObjectPool<T>> CreateSingleSpawnObjectPool(const std::string& name,
                                                             float autoReleaseInterval = kForever,
                                                             int capacity = kUnbounded,
                                                             float expireTime = kForever,
                                                             int priority = 0) {
    return CreatePool<T>(name, false, autoReleaseInterval, capacity, expireTime, priority);
  }
  template <class T>
  std::shared_ptr<ObjectPool<T>> CreateMultiSpawnObjectPool(const std::string& name,
                                                            float autoReleaseInterval = kForever,
                                                            int capacity = kUnbounded,
                                                            float expireTime = kForever,
                                                            int priority = 0) {
    return CreatePool<T>(name, true, autoReleaseInterval, capacity, expireTime, priority);
  }

  bool HasObjectPool(const std::string& name) const { return pools_by_name_.contains(name); }
  std::shared_ptr<ObjectPoolBase> GetObjectPool(const std::string& name) const;
  // The typed pool; null when there is none of that name or its objects are not T.
  template <class T>
  std::shared_ptr<ObjectPool<T>> GetObjectPool(const std::string& name) const {
    return std::dynamic_pointer_cast<ObjectPool<T>>(GetObjectPool(name));
  }
  // In creation order, or (sortByPriority) the highest pool priority first, ties in creation
  // order.
  std::vector<std::shared_ptr<ObjectPoolBase>> GetAllObjectPools(bool sortByPriority = false) const;
  // False when there is no pool of that name.
  bool DestroyObjectPool(const std::string& name);
  int Count() const { return static_cast<int>(pools_.size()); }
  void Release();
  void ReleaseAllUnused();

  // Unscaled seconds since the component started.
  double Clock() const { return clock_; }

  void Update() override;
  void OnDestroy() override;

 private:
  template <class T>
  std::shared_ptr<ObjectPool<T>> CreatePool(const std::string& name, bool allowMultiSpawn,
                                            float autoReleaseInterval, int capacity,
                                            float expireTime, int priority) {
    if (!AcceptsName(name)) return nullptr;
    auto pool =
        std::make_shared<ObjectPool<T>>(engine(), clock_, name, allowMultiSpawn,
                                        autoReleaseInterval, capacity, expireTime, priority);
    Add(pool);
    return pool;
  }
  bool AcceptsName(const std::string& name) const;
  void Add(std::shared_ptr<ObjectPoolBase> pool);

  std::vector<std::shared_ptr<ObjectPoolBase>> pools_;  // in creation order
  std::unordered_map<std::string, std::shared_ptr<ObjectPoolBase>> pools_by_name_;
  double clock_ = 0;
};

}  // namespace hearth::framework

#pragma once
// A named pool of reusable objects, owned by the ObjectPoolComponent. Single-spawn pools hand an
// object to one user at a time; multi-spawn pools hand the same object to several, counted.
// Free objects (not spawned, not locked) are released when they expire, when the pool is over
// capacity (lowest priority, then oldest use, first), or on request.
//
// Rules a caller relies on:
// - Unspawn, SetLocked, SetPriority and ReleaseObject of a target the pool does not hold throw
//   std::invalid_argument naming the pool; so do unspawning a target that is not spawned and
//   registering a null object, a held target or an object of the wrong type.
// - An object's Release (and the pool's release hook) runs once; if it raises, the object is
//   gone all the same and the raise is logged.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "framework/object_pool/object_base.h"

namespace hearth::framework {

// What GetAllObjectInfos reports of one object.
struct ObjectInfo {
  std::string Name;
  bool Locked = false;
  int Priority = 0;
  double LastUseTime = 0;
  int SpawnCount = 0;
  bool IsInUse = false;
};

class ObjectPoolBase {
 public:
  // Called after an object's own Release (scripts give one at creation).
  using ReleaseHook = std::function<void(ObjectBase&, bool isShutdown)>;

  ObjectPoolBase(engine::Engine& engine, const double& clock, std::string name,
                 bool allowMultiSpawn, float autoReleaseInterval, int capacity, float expireTime,
                 int priority);
  virtual ~ObjectPoolBase();
  ObjectPoolBase(const ObjectPoolBase&) = delete;
  ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

  const std::string& Name() const { return name_; }
  bool AllowMultiSpawn() const { return allow_multi_spawn_; }
  int Count() const { return static_cast<int>(objects_.size()); }
  // Objects a Spawn could hand out now, whatever their name.
  int CanSpawnCount() const;
  int Capacity() const { return capacity_; }
  // Shrinking releases free objects over the new capacity at once.
  void SetCapacity(int capacity);
  float ExpireTime() const { return expire_time_; }
  // Free objects expired by the new time are released at once.
  void SetExpireTime(float expireTime);
  float AutoReleaseInterval() const { return auto_release_interval_; }
  void SetAutoReleaseInterval(float seconds) { auto_release_interval_ = seconds; }
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }
  void SetReleaseHook(ReleaseHook hook) { release_hook_ = std::move(hook); }

  ObjectBase& RegisterObject(std::unique_ptr<ObjectBase> object, bool spawned);
  bool CanSpawn(const std::string& name = {}) const;
  // The first free object of that name, spawned; null when there is none.
  ObjectBase* SpawnObject(const std::string& name = {});
  void Unspawn(const std::any& target);
  void SetLocked(const std::any& target, bool locked);
  void SetObjectPriority(const std::any& target, int priority);
  // False (nothing happens) when the object is spawned or locked.
  bool ReleaseObject(const std::any& target);
  // Releases the free objects past the capacity and every expired free one.
  void Release();
  // Every expired free object, and then more free ones until `toReleaseCount` have gone.
  void Release(int toReleaseCount);
  void ReleaseAllUnused();
  std::vector<ObjectInfo> GetAllObjectInfos() const;

  // The manager's frame: releases every AutoReleaseInterval seconds of its clock.
  void Update();
  // Every object released with isShutdown; the pool takes no new ones.
  void Shutdown();
  bool IsShutdown() const { return shut_down_; }

 protected:
  virtual bool Accepts(const ObjectBase& object) const = 0;

 private:
  std::vector<std::unique_ptr<ObjectBase>>::iterator Find(const std::any& target);
  ObjectBase& Held(const std::any& target, const char* operation);
  bool CanSpawnObject(const ObjectBase& object) const;
  bool IsFree(const ObjectBase& object) const { return !object.IsInUse() && !object.Locked(); }
  bool IsExpired(const ObjectBase& object) const;
  void ReleaseAt(std::size_t index, bool isShutdown);

  engine::Engine& engine_;
  const double& clock_;
  std::string name_;
  bool allow_multi_spawn_;
  float auto_release_interval_;
  int capacity_;
  float expire_time_;
  int priority_;
  double last_auto_release_;
  bool shut_down_ = false;
  ReleaseHook release_hook_;
  std::vector<std::unique_ptr<ObjectBase>> objects_;  // in registration order
};

// A pool of T (an ObjectBase) with typed register and spawn.
template <class T>
class ObjectPool final : public ObjectPoolBase {
  static_assert(std::is_base_of_v<ObjectBase, T>, "pooled objects derive from ObjectBase");

 public:
  using ObjectPoolBase::ObjectPoolBase;
  T& Register(std::unique_ptr<T> object, bool spawned) {
    return static_cast<T&>(RegisterObject(std::move(object), spawned));
  }
  T* Spawn(const std::string& name = {}) { return static_cast<T*>(SpawnObject(name)); }

 protected:
  bool Accepts(const ObjectBase& object) const override {
    return dynamic_cast<const T*>(&object) != nullptr;
  }
};

}  // namespace hearth::framework

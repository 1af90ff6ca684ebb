/*
 * Keeps a list of owned objects that are registered, spawned by name, unspawned by target and
 * finally released. Lookups scan the list, by name for spawning and by IsTarget for the rest.
 * Releases run from Update's timer, from a lowered limit or on request, and all end in ReleaseAt,
 * which takes the object off the list and runs the hooks. Expiry and ordering rest on the last use
 * time, stamped from the shared clock on register, spawn and unspawn.
 */
#include "framework/object_pool/object_pool.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace hearth::framework {

// A negative capacity becomes 0. The release timer starts at the current clock value, so the first
// automatic pass comes one full interval after creation.
ObjectPoolBase::ObjectPoolBase(engine::Engine& engine, const double& clock, std::string name,
                               bool allowMultiSpawn, float autoReleaseInterval, int capacity,
                               float expireTime, int priority)
    : engine_(engine),
      clock_(clock),
      name_(std::move(name)),
      allow_multi_spawn_(allowMultiSpawn),
      auto_release_interval_(autoReleaseInterval),
      capacity_(std::max(capacity, 0)),
      expire_time_(expireTime),
      priority_(priority),
      last_auto_release_(clock) {}

// Runs no Release hook by itself; Shutdown is what calls the hooks.
ObjectPoolBase::~ObjectPoolBase() = default;

// Counts objects, not possible spawns: with multi-spawn on, each object counts once, however often
// it is already spawned.
int ObjectPoolBase::CanSpawnCount() const {
  return static_cast<int>(std::ranges::count_if(
      objects_, [this](const auto& object) { return CanSpawnObject(*object); }));
}

void ObjectPoolBase::SetCapacity(int capacity) {
  const bool shrinks = capacity < capacity_;
  capacity_ = std::max(capacity, 0);
  // Raising the capacity releases nothing; lowering it runs a pass at once, which also takes
  // expired free objects.
  if (shrinks) Release();
}

void ObjectPoolBase::SetExpireTime(float expireTime) {
  const bool shorter = expireTime < expire_time_;
  expire_time_ = expireTime;
  if (shorter) Release();
}

ObjectBase& ObjectPoolBase::RegisterObject(std::unique_ptr<ObjectBase> object, bool spawned) {
  if (shut_down_)
    throw std::invalid_argument(fmt::format("Register: the object pool '{}' is destroyed", name_));
  if (!object)
    throw std::invalid_argument(fmt::format("Register: a null object for the pool '{}'", name_));
  if (!Accepts(*object))
    throw std::invalid_argument(
        fmt::format("Register: the object is not of the pool '{}''s object type", name_));
  // Targets must be unique because Unspawn, SetLocked and ReleaseObject find an object by target
  // alone.
  if (Find(object->Target()) != objects_.end())
    throw std::invalid_argument(
        fmt::format("Register: the object pool '{}' already holds that target", name_));
  ObjectBase& registered = *object;
  registered.last_use_time_ = clock_;
  objects_.push_back(std::move(object));
  if (spawned) {
    // The count is set before the hook, so OnSpawn already sees the object in use.
    registered.spawn_count_ = 1;
    registered.OnSpawn();
  }
  return registered;
}

bool ObjectPoolBase::CanSpawn(const std::string& name) const {
  return std::ranges::any_of(objects_, [&](const auto& object) {
    return object->Name() == name && CanSpawnObject(*object);
  });
}

// Takes the first match in list order, so with multi-spawn repeated calls for one name raise the
// same object's count. The pool keeps ownership; null means no object of that name can be spawned.
ObjectBase* ObjectPoolBase::SpawnObject(const std::string& name) {
  for (const auto& object : objects_) {
    if (object->Name() != name || !CanSpawnObject(*object)) continue;
    ++object->spawn_count_;
    object->last_use_time_ = clock_;
    object->OnSpawn();
    return object.get();
  }
  return nullptr;
}

void ObjectPoolBase::Unspawn(const std::any& target) {
  ObjectBase& object = Held(target, "Unspawn");
  if (!object.IsInUse())
    throw std::invalid_argument(
        fmt::format("Unspawn: the target is not spawned from the object pool '{}'", name_));
  --object.spawn_count_;
  // Expiry counts from the return, not from the spawn. With multi-spawn a count of 2 drops to 1
  // and the object stays in use.
  object.last_use_time_ = clock_;
  object.OnUnspawn();
}

void ObjectPoolBase::SetLocked(const std::any& target, bool locked) {
  Held(target, "SetLocked").SetLocked(locked);
}

void ObjectPoolBase::SetObjectPriority(const std::any& target, int priority) {
  Held(target, "SetPriority").SetPriority(priority);
}

// Throws when the pool does not hold the target, but returns false when the object is held and not
// free.
bool ObjectPoolBase::ReleaseObject(const std::any& target) {
  ObjectBase& object = Held(target, "ReleaseObject");
  if (!IsFree(object)) return false;
  ReleaseAt(static_cast<std::size_t>(Find(target) - objects_.begin()), false);
  return true;
}

void ObjectPoolBase::Release() {
  Release(std::max(Count() - capacity_, 0));
}

// The count is a quota for unexpired objects, not a cap: expired free ones all go. With a quota of
// 1 and two expired candidates, both are released and the first unexpired one ends the loop.
void ObjectPoolBase::Release(int toReleaseCount) {
  // Candidates by address: a Release hook may not touch this pool's list, but the order of
  // the list changes as objects go.
  std::vector<ObjectBase*> candidates;
  for (const auto& object : objects_) {
    if (IsFree(*object)) candidates.push_back(object.get());
  }
  // Expired objects come first, then lower priority, then the longest unused; ties keep list
  // order.
  std::ranges::stable_sort(candidates, [this](const ObjectBase* a, const ObjectBase* b) {
    const bool aExpired = IsExpired(*a);
    const bool bExpired = IsExpired(*b);
    if (aExpired != bExpired) return aExpired;
    if (a->Priority() != b->Priority()) return a->Priority() < b->Priority();
    return a->LastUseTime() < b->LastUseTime();
  });
  int released = 0;
  for (ObjectBase* candidate : candidates) {
    if (released >= toReleaseCount && !IsExpired(*candidate)) break;
    const auto it = std::ranges::find_if(
        objects_, [candidate](const auto& object) { return object.get() == candidate; });
    if (it == objects_.end() || !IsFree(**it)) continue;
    ReleaseAt(static_cast<std::size_t>(it - objects_.begin()), false);
    ++released;
  }
}

void ObjectPoolBase::ReleaseAllUnused() {
  Release(Count());
}

std::vector<ObjectInfo> ObjectPoolBase::GetAllObjectInfos() const {
  std::vector<ObjectInfo> infos;
  infos.reserve(objects_.size());
  for (const auto& object : objects_) {
    infos.push_back({object->Name(), object->Locked(), object->Priority(), object->LastUseTime(),
                     object->SpawnCount(), object->IsInUse()});
  }
  return infos;
}

void ObjectPoolBase::Update() {
  if (clock_ - last_auto_release_ < auto_release_interval_) return;
  // Restarts from now rather than adding one interval, so a long stall leads to one pass, not
  // several.
  last_auto_release_ = clock_;
  Release();
}

// Releases locked and spawned objects too. The flag goes up first, so a hook that registers a new
// object gets an exception instead of prolonging the loop.
void ObjectPoolBase::Shutdown() {
  shut_down_ = true;
  while (!objects_.empty()) ReleaseAt(objects_.size() - 1, true);
}

std::vector<std::unique_ptr<ObjectBase>>::iterator ObjectPoolBase::Find(const std::any& target) {
  return std::ranges::find_if(objects_,
                              [&](const auto& object) { return object->IsTarget(target); });
}

ObjectBase& ObjectPoolBase::Held(const std::any& target, const char* operation) {
  const auto it = Find(target);
  if (it == objects_.end())
    throw std::invalid_argument(
        fmt::format("{}: the object pool '{}' does not hold that target", operation, name_));
  return **it;
}

bool ObjectPoolBase::CanSpawnObject(const ObjectBase& object) const {
  return allow_multi_spawn_ || !object.IsInUse();
}

bool ObjectPoolBase::IsExpired(const ObjectBase& object) const {
  // Strictly greater: with an expire time of 60, an object last used at 100 is still unexpired at
  // 160.
  return clock_ - object.LastUseTime() > expire_time_;
}

void ObjectPoolBase::ReleaseAt(std::size_t index, bool isShutdown) {
  // Out of the list first, so that a hook that reads the pool sees it without the object.
  std::unique_ptr<ObjectBase> object = std::move(objects_[index]);
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
  // A standard exception from a hook is logged, so the remaining releases go on. If the object's
  // own Release throws, release_hook_ is skipped for it.
  try {
    object->Release(isShutdown);
    if (release_hook_) release_hook_(*object, isShutdown);
  } catch (const std::exception& e) {
    engine_.log().Exception(fmt::format("object pool '{}': releasing an object '{}' raised: {}",
                                        name_, object->Name(), e.what()));
  }
}

}  // namespace hearth::framework

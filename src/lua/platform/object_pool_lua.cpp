#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/object_pool/object_pool_component.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/stack.h"
#include "lua/state.h"
#include "lua/table.h"
#include "lua/value.h"

namespace hearth::lua::platform {

namespace {
using framework::ObjectPoolBase;
using framework::ObjectPoolComponent;
using PoolText = const std::string&;
// A script's pooled object: any Lua value, compared raw (the same table, equal strings).
using ScriptPoolObject = framework::Object<Value>;
using ScriptRelease = Function<void(Value, bool)>;
using PoolPtr = std::shared_ptr<ObjectPoolBase>;

Value PoolScriptTarget(const ScriptUserData& target) {
  const Value* value = std::any_cast<Value>(&target.value);
  if (value == nullptr || value->IsNil()) throw Error("the pool target is nil");
  return *value;
}

PoolPtr CreateScriptPool(ObjectPoolComponent& m, PoolText name, bool multi, float interval,
                         int capacity, float expireTime, int priority, ScriptRelease release) {
  std::shared_ptr<framework::ObjectPool<ScriptPoolObject>> pool =
      multi ? m.CreateMultiSpawnObjectPool<ScriptPoolObject>(name, interval, capacity, expireTime,
                                                             priority)
            : m.CreateSingleSpawnObjectPool<ScriptPoolObject>(name, interval, capacity, expireTime,
                                                              priority);
  if (pool && release) {
    pool->SetReleaseHook([release](framework::ObjectBase& object, bool isShutdown) {
      // The state may be closed before the manager lets its last objects go.
      if (release) release(static_cast<ScriptPoolObject&>(object).Get(), isShutdown);
    });
  }
  return pool;
}

void RegisterPoolCreation(Class<ObjectPoolComponent>& c) {
  for (const bool multi : {false, true}) {
    const char* name = multi ? "CreateMultiSpawnObjectPool" : "CreateSingleSpawnObjectPool";
    const char* what = multi ? "a new pool whose objects several users spawn at once (counted)"
                             : "a new pool whose objects one user spawns at a time";
    c.Method(
         name,
         [multi](ObjectPoolComponent& m, PoolText poolName, float interval, int capacity,
                 float expireTime, int priority) {
           return CreateScriptPool(m, poolName, multi, interval, capacity, expireTime, priority,
                                   {});
         },
         {"name", "autoReleaseInterval", "capacity", "expireTime", "priority"},
         std::string(what) + "; nil when the name is taken")
        .Method(
            name,
            [multi](ObjectPoolComponent& m, PoolText poolName, float interval, int capacity,
                    float expireTime, int priority, ScriptRelease release) {
              return CreateScriptPool(m, poolName, multi, interval, capacity, expireTime, priority,
                                      std::move(release));
            },
            {"name", "autoReleaseInterval", "capacity", "expireTime", "priority", "release"},
            "the same; release(target, isShutdown) is called for each object the pool lets go");
  }
}

void RegisterPoolManager(Class<ObjectPoolComponent>& c) {
  c.Property("Count", &ObjectPoolComponent::Count, "the number of pools")
      .Method("HasObjectPool", &ObjectPoolComponent::HasObjectPool, {"name"},
              "a pool of that name exists")
      .Method(
          "GetObjectPool",
          [](const ObjectPoolComponent& m, PoolText name) { return m.GetObjectPool(name); },
          {"name"}, "the pool, or nil")
      .Method(
          "GetAllObjectPools",
          [](const ObjectPoolComponent& m, std::optional<bool> sort) {
            return m.GetAllObjectPools(sort.value_or(false));
          },
          {"sortByPriority = false"}, "the pools in creation order, or the highest priority first")
      .Method("DestroyObjectPool", &ObjectPoolComponent::DestroyObjectPool, {"name"},
              "releases every object of the pool (isShutdown) and drops it; false when unknown")
      .Method(
          "Release", [](ObjectPoolComponent& m) { m.Release(); },
          "every pool releases its expired objects and those over its capacity")
      .Method("ReleaseAllUnused", &ObjectPoolComponent::ReleaseAllUnused,
              "every pool releases every object neither spawned nor locked");
}

Table PoolObjectInfos(State& state, const ObjectPoolBase& pool) {
  Table infos = state.NewTable();
  int index = 0;
  for (const framework::ObjectInfo& info : pool.GetAllObjectInfos()) {
    Table entry = state.NewTable();
    entry.Set("Name", info.Name);
    entry.Set("Locked", info.Locked);
    entry.Set("Priority", info.Priority);
    entry.Set("LastUseTime", info.LastUseTime);
    entry.Set("SpawnCount", info.SpawnCount);
    entry.Set("IsInUse", info.IsInUse);
    infos.Set(++index, entry);
  }
  return infos;
}

void RegisterPoolSettings(Class<ObjectPoolBase>& c) {
  c.Property("Name", &ObjectPoolBase::Name, "the pool's name")
      .Property("AllowMultiSpawn", &ObjectPoolBase::AllowMultiSpawn,
                "several users may spawn one object")
      .Property("Count", &ObjectPoolBase::Count, "the objects held")
      .Property("CanSpawnCount", &ObjectPoolBase::CanSpawnCount,
                "the objects a Spawn could hand out now")
      .Property(
          "Capacity", &ObjectPoolBase::Capacity, &ObjectPoolBase::SetCapacity,
          "the most objects kept (free ones over it are released); shrinking it releases at once")
      .Property("ExpireTime", &ObjectPoolBase::ExpireTime, &ObjectPoolBase::SetExpireTime,
                "seconds a free object may stay unused")
      .Property("AutoReleaseInterval", &ObjectPoolBase::AutoReleaseInterval,
                &ObjectPoolBase::SetAutoReleaseInterval, "seconds between two release passes")
      .Property("Priority", &ObjectPoolBase::Priority, &ObjectPoolBase::SetPriority,
                "the pool's priority");
}

void RegisterPoolObjects(State& state, Class<ObjectPoolBase>& c) {
  c.Method(
       "Register",
       [](ObjectPoolBase& p, ScriptUserData target, bool spawned) {
         p.RegisterObject(std::make_unique<ScriptPoolObject>(PoolScriptTarget(target)), spawned);
       },
       {"target", "spawned"}, "adds a target (any value but nil), spawned or free")
      .Method(
          "Register",
          [](ObjectPoolBase& p, ScriptUserData target, bool spawned, PoolText name) {
            p.RegisterObject(std::make_unique<ScriptPoolObject>(PoolScriptTarget(target), name),
                             spawned);
          },
          {"target", "spawned", "name"}, "the same, under a name for Spawn(name)")
      .Method(
          "CanSpawn",
          [](const ObjectPoolBase& p, std::optional<std::string> name) {
            return p.CanSpawn(name.value_or(""));
          },
          {"name = \"\""}, "a Spawn of that name would hand out an object")
      .Method(
          "Spawn",
          [](ObjectPoolBase& p, std::optional<std::string> name) {
            framework::ObjectBase* object = p.SpawnObject(name.value_or(""));
            return ScriptUserData{object != nullptr ? object->Target() : std::any{}};
          },
          {"name = \"\""}, "a free target of that name, spawned; nil when none is free")
      .Method(
          "Unspawn", [](ObjectPoolBase& p, ScriptUserData target) { p.Unspawn(target.value); },
          {"target"}, "gives a spawned target back; an error for a target the pool lacks")
      .Method(
          "SetLocked",
          [](ObjectPoolBase& p, ScriptUserData target, bool locked) {
            p.SetLocked(target.value, locked);
          },
          {"target", "locked"}, "a locked target is never released")
      .Method(
          "SetPriority",
          [](ObjectPoolBase& p, ScriptUserData target, int priority) {
            p.SetObjectPriority(target.value, priority);
          },
          {"target", "priority"}, "free targets of lower priority are released first")
      .Method(
          "ReleaseObject",
          [](ObjectPoolBase& p, ScriptUserData target) { return p.ReleaseObject(target.value); },
          {"target"}, "releases a free target; false when it is spawned or locked")
      .Method(
          "Release", [](ObjectPoolBase& p) { p.Release(); },
          "releases expired free targets and those over the capacity")
      .Method(
          "Release", [](ObjectPoolBase& p, int count) { p.Release(count); }, {"toReleaseCount"},
          "releases expired free targets, then more of the oldest up to that count")
      .Method("ReleaseAllUnused", &ObjectPoolBase::ReleaseAllUnused,
              "releases every target neither spawned nor locked")
      .Method(
          "GetAllObjectInfos",
          [&state](const ObjectPoolBase& p) { return PoolObjectInfos(state, p); },
          "an array of {Name, Locked, Priority, LastUseTime, SpawnCount, IsInUse}");
}
}  // namespace

void RegisterObjectPools(State& state, engine::Engine&) {
  Class<ObjectPoolBase> pool(state, "ObjectPoolBase",
                             "A named pool of reusable objects (targets of any value)");
  RegisterPoolSettings(pool);
  RegisterPoolObjects(state, pool);
  Class<ObjectPoolComponent> c(state, "ObjectPoolComponent",
                               "The object-pool manager: named pools of reusable objects released "
                               "on expiry and over capacity");
  c.Base<framework::FrameworkComponent>();
  RegisterPoolCreation(c);
  RegisterPoolManager(c);
}

}  // namespace hearth::lua::platform

/*
 * Drives object pools through probes that write each callback to a shared journal, so the tests
 * can check the order of spawns and releases as well as the counts. Most pools get an interval and
 * expiry of 1000 seconds, far beyond the game time a test runs, which leaves explicit calls as the
 * cause of a release. The expiry tests use short times instead and advance the world in frames of
 * 0.1 s.
 */
#include "framework/object_pool/object_pool_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/framework_test_world.h"

namespace hearth::framework::testing {
namespace {

// What the probes saw, outliving them: "spawn 1", "unspawn 1", "release 1", "shutdown 1".
using PoolJournal = std::vector<std::string>;

// The probe holds the journal by reference, so the journal must outlive every pool that owns a
// probe.
class PoolProbe final : public Object<int> {
 public:
  PoolProbe(int target, PoolJournal& journal, std::string name = {}, bool raises = false)
      : Object<int>(target, std::move(name)), journal_(journal), raises_(raises) {}
  void OnSpawn() override { journal_.push_back("spawn " + std::to_string(Get())); }
  void OnUnspawn() override { journal_.push_back("unspawn " + std::to_string(Get())); }
  void Release(bool isShutdown) override {
    journal_.push_back((isShutdown ? "shutdown " : "release ") + std::to_string(Get()));
    // Thrown after the journal line is written, so a failing release still leaves its trace.
    if (raises_) throw std::runtime_error("probe refuses to go");
  }

 private:
  PoolJournal& journal_;
  bool raises_;
};

class ObjectPoolComponentTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so world_ exists before the component is added
  // to it.
  ObjectPoolComponentTest() : pools_(world_.Add<ObjectPoolComponent>()) {}

  std::shared_ptr<ObjectPool<PoolProbe>> Single(const std::string& name, float interval = 1000,
                                                int capacity = 100, float expire = 1000) {
    return pools_.CreateSingleSpawnObjectPool<PoolProbe>(name, interval, capacity, expire, 0);
  }
  // Registers unnamed, free objects in the given order, which several tests rely on. A target the
  // pool already holds raises std::invalid_argument.
  void Fill(ObjectPool<PoolProbe>& pool, std::initializer_list<int> targets) {
    for (int target : targets) pool.Register(std::make_unique<PoolProbe>(target, journal_), false);
  }

  PoolJournal journal_;  // first: the pools write to it as the engine goes
  TestWorld world_;
  ObjectPoolComponent& pools_;
};

TEST_F(ObjectPoolComponentTest, SingleSpawnHandsEachObjectToOneUserAtATime) {
  auto pool = Single("bullets");
  Fill(*pool, {1, 2});
  EXPECT_EQ(pool->CanSpawnCount(), 2);
  PoolProbe* first = pool->Spawn();
  PoolProbe* second = pool->Spawn();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Both objects are out, so the pool returns null rather than waiting or sharing one.
  EXPECT_EQ(pool->Spawn(), nullptr);
  EXPECT_FALSE(pool->CanSpawn());
  EXPECT_EQ(pool->CanSpawnCount(), 0);
  // Objects are handed back by target, not by pointer. Object 1 is then the only free one, so the
  // next Spawn must return it.
  pool->Unspawn(first->Get());
  EXPECT_EQ(pool->CanSpawnCount(), 1);
  EXPECT_EQ(pool->Spawn(), first);
  EXPECT_EQ(journal_, (PoolJournal{"spawn 1", "spawn 2", "unspawn 1", "spawn 1"}));
}

TEST_F(ObjectPoolComponentTest, SpawnByNameAndRegisteringSpawned) {
  auto pool = Single("fx");
  pool->Register(std::make_unique<PoolProbe>(1, journal_, "spark"), false);
  PoolProbe& held = pool->Register(std::make_unique<PoolProbe>(2, journal_, "smoke"), true);
  EXPECT_TRUE(held.IsInUse());
  EXPECT_TRUE(pool->CanSpawn("spark"));
  EXPECT_FALSE(pool->CanSpawn("smoke"));  // registered spawned
  // The free object is named "spark", and a call without a name does not fall back to it.
  EXPECT_FALSE(pool->CanSpawn());         // no object without a name
  EXPECT_EQ(pool->Spawn("smoke"), nullptr);
  ASSERT_NE(pool->Spawn("spark"), nullptr);
  EXPECT_EQ(pool->Spawn("spark"), nullptr);
}

TEST_F(ObjectPoolComponentTest, MultiSpawnCountsUsersAndKeepsAnObjectInUseUntilTheLast) {
  auto pool = pools_.CreateMultiSpawnObjectPool<PoolProbe>("shared", 1000, 100, 1000, 0);
  pool->Register(std::make_unique<PoolProbe>(7, journal_), false);
  PoolProbe* a = pool->Spawn();
  PoolProbe* b = pool->Spawn();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->SpawnCount(), 2);
  EXPECT_EQ(pool->CanSpawnCount(), 1);  // a multi-spawn object stays spawnable
  // Each Spawn needs its own Unspawn: the count goes from 2 to 1 here, which still protects the
  // object, and to 0 at the second call, which lets ReleaseAllUnused take it.
  pool->Unspawn(7);
  pool->ReleaseAllUnused();
  EXPECT_EQ(pool->Count(), 1);  // one user still holds it
  pool->Unspawn(7);
  pool->ReleaseAllUnused();
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(journal_.back(), "release 7");
}

TEST_F(ObjectPoolComponentTest, MisuseIsAClearErrorNamingThePool) {
  auto pool = Single("bullets");
  Fill(*pool, {1});
  // Each call must be refused without changing the pool, so the cases do not depend on their
  // order. The target with a string type compiles and is rejected only at run time.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"unspawn a target not held", [&] { pool->Unspawn(99); }},
      {"unspawn a free target", [&] { pool->Unspawn(1); }},
      {"unspawn a target of another type", [&] { pool->Unspawn(std::string("1")); }},
      {"lock a target not held", [&] { pool->SetLocked(99, true); }},
      {"prioritise a target not held", [&] { pool->SetObjectPriority(99, 1); }},
      {"release a target not held", [&] { pool->ReleaseObject(99); }},
      {"register a held target", [&] { Fill(*pool, {1}); }},
      {"register null", [&] { pool->Register(nullptr, false); }},
  };
  for (const auto& [what, call] : cases) {
    SCOPED_TRACE(what);
    try {
      call();
      // Records a failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("'bullets'"), std::string::npos) << e.what();
    }
  }
  // The refused duplicate neither replaced object 1 nor left a second entry, and the object is
  // still free.
  EXPECT_EQ(pool->Count(), 1);
  EXPECT_EQ(pool->CanSpawnCount(), 1);
}

TEST_F(ObjectPoolComponentTest, UpdateReleasesExpiredObjectsButNeverLockedOrSpawnedOnes) {
  auto pool = Single("bullets", /*interval=*/1, /*capacity=*/100, /*expire=*/2);
  Fill(*pool, {1, 2, 3});
  // At the later passes object 2 is locked and object 1 is spawned, which leaves 3 as the only one
  // that may expire.
  pool->SetLocked(2, true);
  ASSERT_NE(pool->Spawn(), nullptr);  // takes 1
  pool->Unspawn(1);
  ASSERT_NE(pool->Spawn(), nullptr);  // takes 1 again
  world_.RunFrames(15);               // 1.5 s: a pass ran, nothing expired yet
  EXPECT_EQ(pool->Count(), 3);
  world_.RunFrames(30);  // 4.5 s: passes at 3 s and 4 s
  EXPECT_EQ(pool->Count(), 2);
  EXPECT_EQ(journal_.back(), "release 3");
  pool->Unspawn(1);
  pool->SetLocked(2, false);
  // Four seconds cover the 2 s expiry plus a full 1 s interval, so both objects go even if their
  // idle time starts only now.
  world_.RunFrames(40);
  EXPECT_EQ(pool->Count(), 0);
}

TEST_F(ObjectPoolComponentTest, OverCapacityReleasesLowestPriorityThenOldestFreeFirst) {
  auto pool = Single("bullets", 1000, 100, 1000);
  // Registered a frame apart, so last used in the order 3, 1, 4, 5; 2 stays spawned.
  for (int target : {3, 1, 4, 5}) {
    Fill(*pool, {target});
    world_.RunFrames(1);
  }
  pool->Register(std::make_unique<PoolProbe>(2, journal_), true);
  ASSERT_EQ(pool->CanSpawnCount(), 4);
  pool->SetObjectPriority(4, -1);  // goes before the older ones
  pool->SetLocked(3, true);        // the oldest, but kept
  journal_.clear();
  // Five objects must become three, so two have to go. Object 2 is spawned and 3 is locked,
  // leaving 1, 4 and 5: priority -1 puts 4 first, then 1 goes as older than 5.
  pool->SetCapacity(3);  // shrinking releases at once
  EXPECT_EQ(pool->Count(), 3);
  std::vector<std::string> released;
  // Keeps only the release lines, so other callbacks in the journal cannot upset the comparison.
  for (const auto& line : journal_)
    if (line.starts_with("release")) released.push_back(line);
  EXPECT_EQ(released, (std::vector<std::string>{"release 4", "release 1"}));
  EXPECT_FALSE(pool->ReleaseObject(2));  // spawned
  EXPECT_FALSE(pool->ReleaseObject(3));  // locked
  EXPECT_TRUE(pool->ReleaseObject(5));
  EXPECT_EQ(pool->Count(), 2);
}

TEST_F(ObjectPoolComponentTest, ReleaseCountTakesExpiredOnesAndThenTheOldest) {
  auto pool = Single("bullets", 1000, 100, 1.0f);
  Fill(*pool, {1, 2});
  world_.RunFrames(15);  // 1 and 2 expire
  Fill(*pool, {3, 4});
  world_.RunFrames(1);
  // The count is no upper limit for expired objects: 1 is asked for, but both 1 and 2 have been
  // idle for 1.6 s against an expiry of 1 s.
  pool->Release(1);
  EXPECT_EQ(pool->Count(), 2);  // both expired, none more
  // Nothing has expired now, so the count decides. Objects 3 and 4 were registered with no frame
  // between them, and the one registered first goes.
  pool->Release(1);
  EXPECT_EQ(pool->Count(), 1);
  EXPECT_EQ(journal_.back(), "release 3");
}

TEST_F(ObjectPoolComponentTest, ManagerNamesSortsAndDestroysPools) {
  auto low = pools_.CreateSingleSpawnObjectPool<PoolProbe>("low", 1000, 10, 1000, 1);
  auto high = pools_.CreateMultiSpawnObjectPool<PoolProbe>("high", 1000, 10, 1000, 5);
  auto mid = pools_.CreateSingleSpawnObjectPool<PoolProbe>("mid", 1000, 10, 1000, 3);
  // A name is taken across both kinds of pool; the repeat returns null and logs one error, and the
  // count stays at 3.
  EXPECT_EQ(pools_.CreateSingleSpawnObjectPool<PoolProbe>("low"), nullptr);
  EXPECT_EQ(world_.log().Count(engine::LogType::Error, {"'low'", "exists already"}), 1);
  EXPECT_EQ(pools_.Count(), 3);
  EXPECT_TRUE(pools_.HasObjectPool("mid"));
  EXPECT_EQ(pools_.GetObjectPool("mid"), mid);
  // Asking for the wrong object type gives null instead of a wrongly typed pool.
  EXPECT_EQ(pools_.GetObjectPool<Object<std::string>>("mid"), nullptr);  // other object type
  auto names = [](const std::vector<std::shared_ptr<ObjectPoolBase>>& all) {
    std::string text;
    for (const auto& pool : all) text += pool->Name() + ",";
    return text;
  };
  EXPECT_EQ(names(pools_.GetAllObjectPools()), "low,high,mid,");
  // Sorted by descending priority, 5, 3, 1, where the plain call above keeps the order of
  // creation.
  EXPECT_EQ(names(pools_.GetAllObjectPools(true)), "high,mid,low,");

  Fill(*mid, {1, 2});
  ASSERT_NE(mid->Spawn(), nullptr);
  EXPECT_TRUE(pools_.DestroyObjectPool("mid"));
  EXPECT_FALSE(pools_.DestroyObjectPool("mid"));
  EXPECT_FALSE(pools_.HasObjectPool("mid"));
  // The test's shared pointer keeps the pool object itself alive after the manager has dropped it,
  // so it can still be queried.
  EXPECT_EQ(mid->Count(), 0);  // even the spawned one goes, as a shutdown
  // Objects shut down in reverse order of registration, and the spawned one gets no unspawn call
  // first.
  EXPECT_EQ(journal_, (PoolJournal{"spawn 1", "shutdown 2", "shutdown 1"}));
  EXPECT_THROW(Fill(*mid, {3}), std::invalid_argument);  // a destroyed pool takes nothing
}

TEST_F(ObjectPoolComponentTest, DestroyingTheComponentShutsEveryObjectDownAndARaiseIsLogged) {
  auto pool = Single("bullets");
  pool->Register(std::make_unique<PoolProbe>(1, journal_, "", /*raises=*/true), false);
  Fill(*pool, {2});
  int hooked = 0;
  // Adds 1 for a shutdown and 100 for an ordinary release, so the total shows both how often the
  // hook ran and with which flag.
  pool->SetReleaseHook([&](ObjectBase&, bool isShutdown) { hooked += isShutdown ? 1 : 100; });
  // The component goes here, so the checks below use the test's own shared pool and not pools_.
  world_.engine().Destroy(pools_, true);
  world_.RunFrames(1);
  // Object 2 goes first and reaches the hook; object 1 then raises, which is logged and does not
  // stop the pool from emptying.
  EXPECT_EQ(journal_, (PoolJournal{"shutdown 2", "shutdown 1"}));
  EXPECT_EQ(hooked, 1);  // object 1 raised before its hook
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(world_.log().Count(engine::LogType::Exception, {"'bullets'", "probe refuses to go"}),
            1);
}

}  // namespace
}  // namespace hearth::framework::testing

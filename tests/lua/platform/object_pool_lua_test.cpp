/*
 * Drives an object pool from Lua, with plain tables as the pooled targets and a Lua function
 * called as each target is released. One test spawns and returns targets by hand and checks the
 * refusals. The other lets frames pass, changes the capacity and destroys the pool, reading
 * `released` to see which targets went and in what order.
 */
#include "framework/object_pool/object_pool_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

class LuaPlatformObjectPoolTest : public PlatformTest {
 protected:
  LuaPlatformObjectPoolTest()
      : pools_(engine().CreateObject("ObjectPool").AddComponent<framework::ObjectPoolComponent>()) {
    SetGlobal("ObjectPool", &pools_);
    // The second argument of Register says whether the target starts out spawned, so a and b are
    // free and c is in use. The callback adds '!' to an id released by shutdown, which tells the
    // two kinds of release apart.
    Exec(R"(
      released = {}
      pool = ObjectPool:CreateSingleSpawnObjectPool('bullets', 1, 2, 0.5, 0,
        function(target, isShutdown) released[#released + 1] = target.id .. (isShutdown and '!' or '') end)
      a, b, c = { id = 'a' }, { id = 'b' }, { id = 'c' }
      pool:Register(a, false)
      pool:Register(b, false)
      pool:Register(c, true)
    )");
  }
  framework::ObjectPoolComponent& pools_;
};

TEST_F(LuaPlatformObjectPoolTest, ScriptTargetsAreSpawnedReleasedAndChecked) {
  // The cases build on each other: a and b are spawned in turn, then nothing is free, then b is
  // returned and handed out again. A taken pool name gives nil and not an error.
  static constexpr Case kCases[] = {
      {"count", "return pool.Count .. ' ' .. pool.CanSpawnCount", "3 2"},
      {"spawn gives the same table", "return pool:Spawn() == a", "true"},
      {"spawn the next", "return pool:Spawn() == b", "true"},
      {"none free", "return pool:Spawn()", "nil"},
      {"unspawn", "pool:Unspawn(b) return pool:CanSpawn() and pool:Spawn() == b", "true"},
      {"manager", "return ObjectPool:HasObjectPool('bullets') and ObjectPool.Count", "1"},
      {"get", "return ObjectPool:GetObjectPool('bullets').Name", "bullets"},
      {"taken name", "return ObjectPool:CreateMultiSpawnObjectPool('bullets', 1, 1, 1, 0)", "nil"},
      {"infos", "local i = pool:GetAllObjectInfos() return #i .. tostring(i[3].IsInUse)", "3true"},
  };
  ExpectCases(kCases);
  static constexpr Case kErrors[] = {
      {"unspawn a stranger", "pool:Unspawn({})", "does not hold that target"},
      {"unspawn a free one", "local d = {} pool:Register(d, false) pool:Unspawn(d)", "not spawned"},
      {"register nil", "pool:Register(nil, false)", "nil"},
  };
  ExpectErrors(kErrors);
}

TEST_F(LuaPlatformObjectPoolTest, TheManagerReleasesThroughTheScriptCallback) {
  // Without the lock b would be as free as a and could go in the same pass.
  Exec("pool:SetLocked(b, true)");
  RunFrames(15);  // a pass after 1 s: a expired, b locked, c spawned
  EXPECT_EQ(Eval("return table.concat(released, ',') .. ' ' .. pool.Count"), "a 2");
  // No frame runs before the check, so the release happens within these calls. Of the two targets
  // left b goes first, and c stays to fill the capacity of 1.
  Exec("pool:Unspawn(c) pool:SetLocked(b, false) pool.Capacity = 1");
  EXPECT_EQ(Eval("return table.concat(released, ',') .. ' ' .. pool.Count"), "a,b 1");
  // Destroying the pool releases what it still holds with isShutdown true, hence 'c!'.
  EXPECT_EQ(Eval("return ObjectPool:DestroyObjectPool('bullets') and table.concat(released, ',')"),
            "a,b,c!");
}

}  // namespace
}  // namespace hearth::lua::platform::testing

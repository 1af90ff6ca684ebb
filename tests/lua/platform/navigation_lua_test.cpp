/*
 * Builds a small walled level from Lua, bakes a navigation mesh over it and uses that mesh in two
 * ways. One test asks NavMesh directly for paths, nearest points and rays, then disables the
 * surface to see the answers disappear. The other puts an agent on the mesh and runs frames until
 * it has walked round the wall. Both run kNavLevel first, which leaves `level`, `surface`, `wall`,
 * `built` and `why` as globals for the later snippets.
 */
#include "engine/navigation/navigation.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformNavigationTest = PlatformTest;

// A 20 x 20 ground with a wall across the middle (x -1..1, z -6..6), baked by a surface.
constexpr const char* kNavLevel = R"(
  level = SceneObject('Level')
  surface = level:AddComponent('NavMeshSurface')
  surface.cellSize = 0.2
  surface.agentRadius = 0.4
  local function box(name, position, size)
    local o = SceneObject(name)
    o.transform.parent = level.transform
    o.transform.position = position
    o:AddComponent('BoxCollider').size = size
    return o
  end
  box('Ground', Vector3(0, -0.1, 0), Vector3(20, 0.2, 20))
  wall = box('Wall', Vector3(0, 1, 0), Vector3(2, 2, 12))
  built, why = surface:BuildNavMesh()
)";

TEST_F(LuaPlatformNavigationTest, QueriesThroughTheEngine) {
  Exec(kNavLevel);
  // `why` is joined to the result so that a failed bake shows its reason in the assertion. It must
  // be an empty string on success, as the text has to be exactly 'true'.
  ASSERT_EQ(Eval("return tostring(built) .. why"), "true");
  // The straight line from x -5 to 5 at z 0 meets the wall, so a full path needs at least three
  // corners: start, bend and end. The ground's top is at y 0, so a sample from y 1 hits at
  // distance 1, while one from y 9 is beyond the limit of 2. The ray must stop short of the wall's
  // face at x -1. The enum case joins 4 and 1 into '41'.
  static constexpr Case kCases[] = {
      {"a path around the wall",
       "local path = NavMeshPath() "
       "local ok = NavMesh.CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), NavMesh.AllAreas, "
       "path) "
       "return tostring(ok) .. tostring(path.status == NavMeshPathStatus.PathComplete) .. "
       "tostring(#path.corners >= 3)",
       "truetruetrue"},
      {"nowhere near the mesh",
       "local path = NavMeshPath() "
       "local ok = NavMesh.CalculatePath(Vector3(-5, 0, 0), Vector3(90, 0, 90), -1, path) "
       "return tostring(ok) .. tostring(path.status == NavMeshPathStatus.PathInvalid) .. "
       "#path.corners",
       "falsetrue0"},
      {"sample",
       "local ok, hit = NavMesh.SamplePosition(Vector3(-5, 1, 3), 2) "
       "return tostring(ok) .. string.format('%.0f %.0f', hit.position.x, hit.distance)",
       "true-5 1"},
      {"sample too far", "return (NavMesh.SamplePosition(Vector3(-5, 9, 3), 2))", "false"},
      {"ray into the wall",
       "local blocked, hit = NavMesh.Raycast(Vector3(-5, 0, 0), Vector3(5, 0, 0)) "
       "return tostring(blocked) .. tostring(hit.position.x < -1)",
       "truetrue"},
      {"enums",
       "return ObstacleAvoidanceType.HighQualityObstacleAvoidance .. "
       "NavMeshPathStatus.PathPartial",
       "41"},
      {"mesh data", "return tostring(surface.navMeshData.polygonCount > 0)", "true"},
  };
  ExpectCases(kCases);
  // Disabling the surface takes its mesh out of the queries.
  Exec("surface.enabled = false");
  // No mesh is left, so a point on the ground, within reach of the sample, finds nothing.
  EXPECT_EQ(engine().navigation().navMeshCount(), 0);
  EXPECT_EQ(Eval("return (NavMesh.SamplePosition(Vector3(-5, 0, 3), 2))"), "false");
}

TEST_F(LuaPlatformNavigationTest, AnAgentWalksToItsDestination) {
  Exec(kNavLevel);
  Exec(R"(
    hero = SceneObject('Hero')
    hero.transform.position = Vector3(-5, 0, 0)
    agent = hero:AddComponent('NavMeshAgent')
    agent.speed = 5
    agent.stoppingDistance = 0.5
    agent.obstacleAvoidanceType = ObstacleAvoidanceType.LowQualityObstacleAvoidance
  )");
  RunFrames(1);
  ASSERT_EQ(Eval("return tostring(agent.isOnNavMesh) .. tostring(agent:SetDestination(Vector3(5, "
                 "0, 0)))"),
            "truetrue");
  // 400 frames of 0.1 s are 40 s. Round the wall's end the way is at least about 16.4 units, which
  // takes under 4 s at speed 5, so there is ample time to arrive.
  RunFrames(400);
  // Arriving does not clear the path: hasPath stays true until ResetPath. The agent halts up to
  // 0.5 short of the goal, so 0.6 leaves a little slack.
  EXPECT_EQ(Eval("return tostring(agent.hasPath) .. tostring(agent.pathPending) .. "
                 "tostring(agent.remainingDistance <= agent.stoppingDistance) .. "
                 "tostring(agent.velocity == Vector3.zero) .. "
                 "tostring(Vector3.Distance(hero.transform.position, Vector3(5, 0, 0)) < 0.6)"),
            "truefalsetruetruetrue");
  // Warp moves the transform at once, as the z is read in the same snippet with no frame between.
  EXPECT_EQ(Eval("agent:ResetPath() return tostring(agent.hasPath) .. "
                 "tostring(agent:Warp(Vector3(-5, 0, -8))) .. "
                 "string.format('%.0f', hero.transform.position.z)"),
            "falsetrue-8");
  // A path from where the agent stands, computed without walking it.
  EXPECT_EQ(Eval("local p = NavMeshPath() return tostring(agent:CalculatePath(Vector3(5, 0, -8), "
                 "p)) .. #p.corners"),
            "true2");
}

}  // namespace
}  // namespace hearth::lua::platform::testing

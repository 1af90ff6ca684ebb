/*
 * Places a box and a trigger sphere in front of the origin and shoots rays at them from Lua. The
 * cases cover masks, triggers, ranges and ordering, then the layer collision matrix, collider
 * fields and tags. Last, it destroys the wall while a script still holds a hit on it.
 */
#include "engine/physics/physics.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformPhysicsTest = PlatformTest;

TEST_F(LuaPlatformPhysicsTest, CollidersRaysAndTheLayerMatrix) {
  // Seen from the origin along z, the sphere is centred at 2 and the box's front face is at 5 - 1
  // = 4. The wall stays on layer 0 and the zone is on layer 8, so a mask can pick one of them.
  Exec(R"(
    local wall = SceneObject('Wall')
    wall.transform.position = Vector3(0, 0, 5)
    box = wall:AddComponent('BoxCollider')
    box.size = Vector3(2, 2, 2)
    local zone = SceneObject('Zone')
    zone.transform.position = Vector3(0, 0, 2)
    zone.layer = 8
    sphere = zone:AddComponent('SphereCollider')
    sphere.isTrigger = true
  )");
  // Mask 1 holds layer 0 alone, so it skips the zone and hits at 4.0, while -1 has every bit set.
  // A ray of length 1 ends before the sphere's near side at 2 - 0.5 = 1.5. The matrix is set as
  // (8, 0) and read as (0, 8), so the order of a pair does not matter. The later cases leave the
  // box raised by 1, with the ray along its lower edge, and the sphere disabled.
  static constexpr Case kCases[] = {
      {"nearest is the trigger",
       "return Physics.Raycast(Vector3.zero, Vector3(0, 0, 1)).collider.sceneObject.name", "Zone"},
      {"arrives as its class",
       "return Physics.Raycast(Vector3.zero, Vector3(0, 0, 1)).collider.radius", "0.5"},
      {"mask", "return Physics.Raycast(Vector3.zero, Vector3(0, 0, 1), 100, 1).distance", "4.0"},
      {"triggers ignored",
       "return Physics.Raycast(Vector3.zero, Vector3(0, 0, 1), 100, -1, "
       "QueryTriggerInteraction.Ignore).transform.name",
       "Wall"},
      {"too short is nil", "return Physics.Raycast(Vector3.zero, Vector3(0, 0, 1), 1)", "nil"},
      {"a Ray", "return Physics.Raycast(Ray(Vector3.zero, Vector3(0, 0, 1)), 100, 1).point",
       "(0.00, 0.00, 4.00)"},
      {"all, nearest first",
       "local hits = Physics.RaycastAll(Vector3.zero, Vector3(0, 0, 1)) return #hits .. "
       "hits[1].collider.sceneObject.name .. hits[2].collider.sceneObject.name",
       "2ZoneWall"},
      {"normal", "return Physics.Raycast(Vector3.zero, Vector3(0, 0, 1), 100, 1).normal",
       "(0.00, 0.00, -1.00)"},
      {"matrix", "Physics.IgnoreLayerCollision(8, 0) return Physics.GetIgnoreLayerCollision(0, 8)",
       "true"},
      {"matrix undone",
       "Physics.IgnoreLayerCollision(8, 0, false) return Physics.GetIgnoreLayerCollision(0, 8)",
       "false"},
      {"collider fields", "box.center = Vector3(0, 1, 0) return box.center", "(0.00, 1.00, 0.00)"},
      {"disabled is missed",
       "sphere.enabled = false return Physics.Raycast(Vector3.zero, Vector3(0, 0, "
       "1)).collider.sceneObject.name",
       "Wall"},
      {"tags",
       "return tostring(Tags.Has('Player')) .. tostring(Tags.Has('Boss')) .. "
       "tostring(Tags.Define('Boss')) .. tostring(Tags.Has('Boss'))",
       "truefalsetruetrue"},
  };
  ExpectCases(kCases);
  // A hit kept past its collider's end reads nil, not a dead object.
  Exec("held = Physics.Raycast(Vector3.zero, Vector3(0, 0, 1))");
  // The sphere is disabled by now, so `held` is a hit on the wall. Its distance is a plain number
  // and stays readable after the wall is gone.
  engine().Destroy(*engine().Find("Wall"), true);
  EXPECT_EQ(Eval("return tostring(held.collider) .. tostring(held.transform) .. held.distance"),
            "nilnil4.0");
  EXPECT_NE(ErrorOf("Physics.IgnoreLayerCollision(40, 0)").find("between 0 and 31"),
            std::string::npos);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

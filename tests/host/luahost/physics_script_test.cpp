// A game script's use of physics through the booted host: colliders made from Lua, rays that
// follow a moving object from frame to frame, and a mask built from the layer table.
#include <gtest/gtest.h>

#include "host/script_test.h"

namespace hearth {
namespace {

class PhysicsScriptTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
};

TEST_F(PhysicsScriptTest, ScriptsRaycastAgainstMovingColliders) {
  Exec(R"(
    target = SceneObject('Target')
    target.layer = 8
    local box = target:AddComponent('BoxCollider')
    box.size = Vector3(2, 2, 2)
    target.transform.position = Vector3(0, 0, 10)
    local cover = SceneObject('Cover')
    cover.transform.position = Vector3(0, 0, 5)
    cover:AddComponent('SphereCollider').isTrigger = true
    function Aim()
      local hit = Physics.Raycast(Vector3.zero, Vector3.forward, 50, LayerMask.GetMask('Default') | (1 << 8),
                                  QueryTriggerInteraction.Ignore)
      if hit == nil then return 'miss' end
      return hit.collider.sceneObject.name .. ' ' .. string.format('%.1f', hit.distance)
    end
  )");
  EXPECT_EQ(Eval<std::string>("return Aim()"), "Target 9.0");
  engine_->RunFrame();
  Exec("target.transform.position = Vector3(0, 0, 20)");
  EXPECT_EQ(Eval<std::string>("return Aim()"), "Target 19.0");
  engine_->RunFrame();
  Exec("target.transform.position = Vector3(0, 0, 60)");
  EXPECT_EQ(Eval<std::string>("return Aim()"), "miss");
  EXPECT_EQ(Eval<std::string>(
                "return Physics.Raycast(Vector3.zero, Vector3.forward).collider.sceneObject.name"),
            "Cover");
  EXPECT_EQ(Eval<int>("return #Physics.RaycastAll(Vector3.zero, Vector3.forward, 100)"), 2);
}

}  // namespace
}  // namespace hearth

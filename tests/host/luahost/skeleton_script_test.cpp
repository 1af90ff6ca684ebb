// A skeleton through the real host: the host registers the skeleton component and its script
// classes, and a script plays the demo's slime read from the demo's source tree.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "host/script_test.h"

namespace hearth {
namespace {

class SkeletonScriptTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    ReadContentFrom(std::filesystem::path(HEARTH_SOURCE_DIR) / "demo");
  }
};

TEST_F(SkeletonScriptTest, AScriptPlaysTheDemoSlime) {
  Exec(R"(
    local slime = SceneObject('Slime')
    anim = slime:AddComponent('SkeletonAnimation')
    anim.skeletonDataAsset = 'Assets/Game/BuildResources/Skeletons/slime.skel.json'
    heard = {}
    local hop = anim.state:SetAnimation(0, 'hop', false)
    hop.Event = function(entry, e) heard[#heard + 1] = e.name .. '=' .. e.floatValue end
    hop.Complete = function(entry) anim.state:SetAnimation(0, 'idle', true) end
  )");
  for (int i = 0; i < 60; ++i) engine_->RunFrame();  // 1.2 s of 0.02 s frames
  EXPECT_EQ(Eval<std::string>("return table.concat(heard, ',')"), "land=1.5");
  EXPECT_EQ(Eval<std::string>("return anim.AnimationName"), "idle");
  auto* renderer = engine_->Find("Slime")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The shadow and eye quads and the body's five-vertex mesh.
  EXPECT_EQ(renderer->mesh()->vertexCount(), 13);
}

}  // namespace
}  // namespace hearth

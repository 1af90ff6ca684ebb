// A game script, started by the host's LuaComponent, flashing a hit on one hero through a
// property block while the material both heroes share stays as it was.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "host/script_test.h"

namespace hearth {
namespace {

class RenderScriptTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
};

constexpr const char* kHitFlash = R"(
  local shared = Material(Shader.Find('ZM/Actor/Bumped_Diffuse'))
  shared:SetFloat('_BurnAmount', 0.1)
  heroes = {}
  for _, name in ipairs({'Left', 'Right'}) do
    local renderer = SceneObject(name):AddComponent('MeshRenderer')
    renderer.sharedMaterial = shared
    heroes[name] = renderer
  end
  function Flash(renderer, amount)
    local block = MaterialPropertyBlock()
    renderer:GetPropertyBlock(block)
    block:SetFloat('_BurnAmount', amount)
    block:SetColor('_Color', Color(1, 0.2, 0.2, 1))
    renderer:SetPropertyBlock(block)
  end
  Flash(heroes.Left, 0.8)
)";

TEST_F(RenderScriptTest, AHitFlashThroughAPropertyBlockLeavesTheSharedMaterial) {
  Exec(std::string("ClientApp.Lua:AddScripts(AssetUtility.GetLuaScriptsPath('game/flash'), [==[") +
       kHitFlash + "]==]) ClientApp.Lua:InitLua() ClientApp.Lua:StartLua('game.flash')");
  engine_->RunFrame();

  auto* left = engine_->Find("Left")->GetComponent<engine::MeshRenderer>();
  auto* right = engine_->Find("Right")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->sharedMaterial(), right->sharedMaterial());
  EXPECT_EQ(left->sharedMaterial()->GetFloat("_BurnAmount"), 0.1f);
  EXPECT_EQ(left->sharedMaterial()->GetColor("_Color"), (engine::Color{1, 1, 1, 1}));
  EXPECT_TRUE(left->HasPropertyBlock());
  EXPECT_EQ(left->property_block().GetFloat("_BurnAmount"), 0.8f);
  EXPECT_FALSE(right->HasPropertyBlock());

  // A second flash starts from the block the renderer holds.
  Exec("Flash(heroes.Left, 0.3)");
  EXPECT_EQ(left->property_block().GetFloat("_BurnAmount"), 0.3f);
  EXPECT_EQ(left->property_block().GetColor("_Color"), (engine::Color{1, 0.2f, 0.2f, 1}));
  EXPECT_EQ(left->sharedMaterial()->GetFloat("_BurnAmount"), 0.1f);
}

}  // namespace
}  // namespace hearth

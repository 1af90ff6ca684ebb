// The material effects of script-bound entities, started by their scripts through the real host
// on models with real skinned meshes: the hit flash, the burn-away that hides the entity,
// selection, free shader values and how a hide ends them all.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "host/entities/entity_test.h"
#include "tween/tweens.h"

namespace hearth {
namespace {

// Runs material effects from a Lua script on one shown entity and checks what ends up on its
// meshes. SetUp shows the entity; the tests then call effect methods inside its script, advance
// time in whole frames and read the property blocks of Body and Cloak. ShowActor rewrites the
// shared id_ and root_, and the meshes are looked up under root_, not through the entity manager,
// so they can still be read after a hide. Body's material has the color and Cloak's has not, which
// separates targeted writes from blanket ones.
constexpr engine::Color kCaptured{0.5f, 0.25f, 0.75f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

class EntityEffectsLuaTest : public testing::EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    AddScript("game.actor", "function OnInit() end");
    ShowActor();
  }
  // Run addresses the entity by id_, so a test that shows the actor again must come through here
  // to refresh both fields.
  void ShowActor() {
    id_ = ShowAndSettle("Actor", "game.actor");
    root_ = &entities().GetEntity(id_)->scene_object();
  }
  // Nothing is checked on the way: the name must be a child that carries a skinned mesh renderer.
  engine::SkinnedMeshRenderer& Mesh(const std::string& name) {
    return *root_->transform()
                .Find(name)
                ->scene_object()
                .GetComponent<engine::SkinnedMeshRenderer>();
  }
  const engine::MaterialPropertyBlock& Block(const std::string& name) {
    return Mesh(name).property_block();
  }
  void Run(const std::string& code) { InEntity(id_, code); }
  // One frame counts as 0.02 s. Adding a half before the cast rounds to the nearest frame, so a
  // quotient just below a whole number loses none: 0.1 gives 5 frames and 1.5 gives 75.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }

  int id_ = 0;
  engine::SceneObject* root_ = nullptr;  // the pooled instance outlives the hides
};

TEST_F(EntityEffectsLuaTest, OnlyMeshesWithAColorAreCapturedAndAHitFadesBackToTheirColor) {
  EntityLogic* logic = Logic(id_);
  ASSERT_EQ(logic->materialPropertys.size(), 1u);  // the cloak's shader has no "_Color"
  EXPECT_EQ(logic->color1.front(), kCaptured);
  EXPECT_EQ(logic->oldmode, static_cast<int>(engine::ShadowCastingMode::TwoSided));
  Run("self:PlayHitAway()");
  // No frame has run since the call, so the red has to be written by the call itself and not by
  // the first tween step.
  EXPECT_EQ(Block("Body").GetColor("_Color"), kRed);
  EXPECT_FALSE(Block("Cloak").HasColor("_Color"));
  Seconds(0.1f);
  const engine::Color mid = Block("Body").GetColor("_Color");
  EXPECT_NE(mid, kRed);
  EXPECT_NE(mid, kCaptured);
  // Together with the first 0.1 s this makes 0.4 s, by which time the fade must have landed
  // exactly on the captured color.
  Seconds(0.3f);
  EXPECT_EQ(Block("Body").GetColor("_Color"), kCaptured);
  // The material asset itself was never written.
  EXPECT_EQ(Mesh("Body").sharedMaterial()->GetColor("_Color"), kCaptured);
}

TEST_F(EntityEffectsLuaTest, AHideDuringAHitRestoresTheColorAtOnceAndNoCompletionRunsLater) {
  // The second hit starts while the first still fades, so the hide has to end overlapping flashes
  // and not just one.
  Run("self:PlayHitAway(); self:PlayHitAway()");
  Seconds(0.1f);
  EntityLogic* logic = Logic(id_);
  // Changed by hand so that the check after the hide can tell a restored shadow mode from one that
  // was left alone.
  Mesh("Body").set_shadowCastingMode(engine::ShadowCastingMode::Off);
  Hide(id_);
  EXPECT_EQ(Block("Body").GetColor("_Color"), kCaptured);
  EXPECT_EQ(Mesh("Body").shadowCastingMode(), engine::ShadowCastingMode::TwoSided);
  EXPECT_TRUE(logic->hittween.empty());
  logic->materialPropertys.front()->SetColor("_Color", kRed);  // a late completion would undo it
  Seconds(0.5f);
  EXPECT_EQ(Block("Body").GetColor("_Color"), kRed);
}

TEST_F(EntityEffectsLuaTest, ABurnAwayHidesTheEntityAndTheNextShowStartsWhole) {
  // Selecting first raises the rim power to 2, so the zero checked below proves that the burn
  // clears the selection glow.
  Run("self:OnSelected(true); self:PlayFadeAway()");
  EXPECT_EQ(Block("Body").GetFloat("_BurnAmount"), 0);
  EXPECT_EQ(Block("Body").GetFloat("_RimPower"), 0);
  EXPECT_EQ(Block("Body").GetInt("_OccState"), 0);
  EXPECT_EQ(Mesh("Body").shadowCastingMode(), engine::ShadowCastingMode::Off);
  // The burn is under way here but must not hide the entity yet; the further second takes the
  // total to 1.75 s, past its end.
  Seconds(0.75f);
  EXPECT_GT(Block("Body").GetFloat("_BurnAmount"), 0);
  EXPECT_TRUE(entities().HasEntity(id_));
  Seconds(1.0f);
  ASSERT_FALSE(entities().HasEntity(id_));  // hidden once the burn completed
  ShowActor();
  // The burn left its marks on a pooled instance, so the next show has to undo them: burn back to
  // 0, occlusion state to 1 and shadows to the captured mode.
  EXPECT_EQ(Block("Body").GetFloat("_BurnAmount"), 0);
  EXPECT_EQ(Block("Body").GetInt("_OccState"), 1);
  EXPECT_EQ(Mesh("Body").shadowCastingMode(), engine::ShadowCastingMode::TwoSided);
}

TEST_F(EntityEffectsLuaTest, SelectionAndShaderValuesGoOnlyWhereTheMaterialHasTheProperty) {
  Run("self:OnSelected(true)");
  EXPECT_EQ(Block("Body").GetFloat("_RimPower"), 2);
  Run("self:OnSelected(false)");
  EXPECT_EQ(Block("Body").GetFloat("_RimPower"), 0);
  // The material has no _Missing property, so that call must leave no entry in the block, while
  // the other three take effect. Shadow mode 3 is ShadowsOnly.
  Run("self:SetShaderInt('_OccState', 7); self:SetShaderColor('_Color', Color(0, 1, 0, 1));"
      "self:SetShaderFloat('_Missing', 3); self:SetShadowMode(3)");
  EXPECT_EQ(Block("Body").GetInt("_OccState"), 7);
  EXPECT_EQ(Block("Body").GetColor("_Color"), (engine::Color{0, 1, 0, 1}));
  EXPECT_FALSE(Block("Body").HasFloat("_Missing"));
  EXPECT_EQ(Mesh("Body").shadowCastingMode(), engine::ShadowCastingMode::ShadowsOnly);
}

TEST_F(EntityEffectsLuaTest, AHideStopsShaderTweensWhereTheyAreAndResetsOnlyTheBurn) {
  // With four arguments the value runs from 0 to 1 over 2 s, so the hide after 1 s catches both
  // tweens part way.
  Run("self:SetShaderFloat('_BurnAmount', 0, 1, 2); self:SetShaderFloat('_RimPower', 0, 1, 2)");
  Seconds(1.0f);
  Hide(id_);
  EXPECT_EQ(Block("Body").GetFloat("_BurnAmount"), 0);
  const float rim = Block("Body").GetFloat("_RimPower");
  EXPECT_GT(rim, 0);
  EXPECT_LT(rim, 1);
  // This brings the total to 2.5 s, past the tween's 2 s, so a tween that had survived the hide
  // would have moved the rim by now.
  Seconds(1.5f);
  EXPECT_EQ(Block("Body").GetFloat("_RimPower"), rim);  // stopped, not completed
}

TEST_F(EntityEffectsLuaTest, ShowsClearTheTrailsOfTheEntity) {
  engine::Transform& root = root_->transform();
  auto* trail = root.Find("Trail")->scene_object().GetComponent<engine::TrailRenderer>();
  // The root moves one unit before each step, which gives the trail points to lay down; without
  // them the later check for a cleared trail would prove nothing.
  for (int i = 0; i < 5; ++i) {
    root.set_position({static_cast<float>(i), 0, 0});
    Frames();
  }
  EXPECT_GT(trail->positionCount(), 1);
  EntityLogic* logic = Logic(id_);
  Hide(id_);
  ShowActor();
  ASSERT_EQ(Logic(id_), logic);  // the same pooled instance
  EXPECT_LE(trail->positionCount(), 1);
  // The second show must not collect the same trail again, so the list still holds one entry.
  EXPECT_EQ(logic->tr.size(), 1u);
}

}  // namespace
}  // namespace hearth

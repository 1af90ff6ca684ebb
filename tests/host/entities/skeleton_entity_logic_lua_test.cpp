// Skeletal-animation entities through the real host: shown by scripts with
// ClientApp.Entity:ShowSkeletonEntity, tinted through "_Black" on the root's mesh renderer, told
// about attached children, and released by a hide.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "host/entities/entity_test.h"
#include "host/entities/skeleton_entity_logic.h"

namespace hearth {
namespace {

// Checks the tints, callbacks and cleanup of skeletal entities. Each test shows a template bound
// to the same script, calls effects from inside that script's environment, and reads the result
// back from C++ through the renderer's property block or the logic's fields. Time passes only when
// a test runs frames, so the frame counts between calls decide whether a hit is still running or
// has ended.
constexpr engine::Color kNeutral{0, 0, 0, 1};
constexpr engine::Color kTint{0.4f, 0.4f, 0.4f, 0.4f};
constexpr engine::Color kBurnt{0.6f, 0.6f, 0.6f, 0.6f};

class SkeletonEntityLogicLuaTest : public testing::EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // The attach callback compares its arguments inside Lua and notes the results, so a test sees
    // "true" rather than ids that differ between runs. childId is a global that the attaching test
    // has to set before the callback runs.
    AddScript("game.slime", R"(
      function OnInit(d) note('init') end
      function OnShow(d) note('show') end
      function OnAttachEntity(child, parent, path)
        note('attach:' .. tostring(child.Id == childId) .. ':' .. tostring(parent == self.Entity) ..
             ':' .. tostring(path))
      end)");
  }
  // pos is Lua source pasted in as the third EntityLuaData argument, so it has to be an expression
  // such as "Vector3(5, 5, 5)" or "nil".
  int ShowSkeleton(const std::string& asset, const std::string& pos = "nil") {
    const int id = Eval<int>("return ClientApp.Entity:ShowSkeletonEntity('" + Asset(asset) +
                             "', 'Hero', EntityLuaData('game.slime', nil, " + pos + "))");
    Settle();
    return id;
  }
  SkeletonEntityLogic* Skeleton(int id) { return Logic<SkeletonEntityLogic>(id); }
  // Neither the entity nor the renderer is checked for null, so call this only for a shown entity
  // whose root has a mesh renderer, such as "Slime" and not "Plain".
  engine::Color Black(int id) {
    auto* renderer = entities().GetEntity(id)->scene_object().GetComponent<engine::MeshRenderer>();
    return renderer->property_block().GetColor("_Black");
  }
  void Run(int id, const std::string& code) { InEntity<SkeletonEntityLogic>(id, code); }
};

TEST_F(SkeletonEntityLogicLuaTest, TheSpawnPositionIsNotAppliedAndTheScriptIsBoundOnce) {
  const int id = ShowSkeleton("Slime", "Vector3(5, 5, 5)");
  ASSERT_NE(Skeleton(id), nullptr);
  EXPECT_EQ(notes(), "init,show");
  EXPECT_NE(entities().GetEntity(id)->scene_object().transform().position(),
            engine::Vector3(5, 5, 5));
  EXPECT_EQ(entities().GetEntity(id)->scene_object().name(), "Slime[" + std::to_string(id) + "]");
}

TEST_F(SkeletonEntityLogicLuaTest, AHitDuringAHitOnlyReTintsAndTheOneTweenEndsNeutral) {
  const int id = ShowSkeleton("Slime");
  Run(id, "self:PlayHitAway()");
  EXPECT_EQ(Black(id), kTint);
  const auto first = Skeleton(id)->tween;
  // Three frames leave the hit unfinished, so the second one lands while the first tween is
  // running.
  Frames(3);
  Run(id, "self:PlayHitAway()");
  EXPECT_TRUE(Skeleton(id)->tween == first);  // the running tween goes on
  EXPECT_EQ(Black(id), kTint);
  // With the three frames above this makes 13 since the first hit, enough for the single tween to
  // finish and restore the neutral colour.
  Frames(10);
  EXPECT_EQ(Black(id), kNeutral);
  EXPECT_FALSE(Skeleton(id)->tween.IsActive());
}

TEST_F(SkeletonEntityLogicLuaTest, ABurnAwayStopsTheHitAndKeepsItsTintUntilTheHide) {
  const int id = ShowSkeleton("Slime");
  // Both effects start in one chunk with no frame between them, so the burn meets a hit that has
  // just begun.
  Run(id, "self:PlayHitAway(); self:PlayFadeAway()");
  EXPECT_EQ(Black(id), kBurnt);
  // Longer than the 13 frames in which a hit ends in the test above, so a hit tween left running
  // would have reset the colour to neutral by now.
  Frames(20);
  EXPECT_EQ(Black(id), kBurnt);
  EXPECT_TRUE(entities().HasEntity(id));  // a skeleton's burn-away hides nothing
  // Returns true and is still pending at the hide, which gives the release something to clear from
  // timerList.
  Run(id, "self:CreateTimer(20, 20, function() ticks = (ticks or 0) + 1; return true end)");
  // Both pointers are taken while the entity is shown, since lookup by id needs a shown entity.
  // The checks after the hide read through them and so rely on the hidden instance staying alive.
  auto* renderer = entities().GetEntity(id)->scene_object().GetComponent<engine::MeshRenderer>();
  SkeletonEntityLogic* logic = Skeleton(id);
  Hide(id);
  EXPECT_EQ(renderer->property_block().GetColor("_Black"), kNeutral);
  EXPECT_TRUE(logic->timerList.empty());
}

TEST_F(SkeletonEntityLogicLuaTest, OnAttachEntityGetsTheChildTheParentAndThePath) {
  const int id = ShowSkeleton("Slime");
  ClearNotes();
  // AttachEntity returns the child's id before Settle runs, so childId is in place when the
  // callback compares against it. Clearing the notes first drops "init,show".
  Exec("childId = " +
       std::to_string(EvalInEntity<int, SkeletonEntityLogic>(
           id, "return self:AttachEntity('" + Asset("Plain") + "', 'Effect', 'Hat')")));
  Settle();
  EXPECT_EQ(notes(), "attach:true:true:Hat");
  EXPECT_EQ(entities().GetParentEntity(Eval<int>("return childId")), entities().GetEntity(id));
}

TEST_F(SkeletonEntityLogicLuaTest, WithoutAMeshRendererTheEffectsRaiseButAHideStillReleases) {
  const int id = ShowSkeleton("Plain");
  ASSERT_NE(Skeleton(id), nullptr);
  // The "Plain" root has no mesh renderer to tint. ErrorOf returns the message of the raised
  // error, so an empty string would mean the call went through.
  EXPECT_NE(ErrorOf("local e = ClientApp.Entity:GetEntity(" + std::to_string(id) +
                    ").Logic; e:PlayHitAway()"),
            "");
  // Fills both containers after the failed effect, so finding them empty later shows that the hide
  // completed its cleanup even though there is no tint to reset.
  Run(id, "self:SetCustomData('k', 1); self:CreateTimer(20, 20, function() return true end)");
  SkeletonEntityLogic* logic = Skeleton(id);
  Hide(id);
  EXPECT_FALSE(entities().HasEntity(id));
  EXPECT_TRUE(logic->timerList.empty());
  EXPECT_TRUE(logic->customData.empty());
}

}  // namespace
}  // namespace hearth

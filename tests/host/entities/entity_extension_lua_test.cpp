// EntityExtension and DefaultEntityLogic through the real host: automatic and explicit ids, the
// safe hide, group queries, particle-effect times and speeds, the shader swap of default
// entities and their attachments with a layer.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "host/entities/default_entity_logic.h"
#include "host/entities/entity_test.h"

namespace hearth {
namespace {

// Checks the entity helpers that scripts call either as EntityExtension functions or as methods of
// ClientApp.Entity. The tests issue Lua calls through Eval and Exec and then compare the C++ side:
// the entity manager, the logic objects and the components of the shown models. ShowEmpty only
// starts a show and returns its id, so Settle has to run before Object or Logic is used on that
// id. Automatic ids come from one descending counter, and some tests depend on its exact values.
class EntityExtensionLuaTest : public testing::EntityTest {
 protected:
  int ShowEmpty(const std::string& asset, const std::string& group = "Effect") {
    return Eval<int>("return ClientApp.Entity:ShowEmptyEntity('" + Asset(asset) + "', '" + group +
                     "', nil)");
  }
  // The lookup result is used unchecked, so the id must belong to an entity that is shown at that
  // moment.
  engine::SceneObject& Object(int id) { return entities().GetEntity(id)->scene_object(); }
};

TEST_F(EntityExtensionLuaTest, AutomaticIdsCountDownWhateverTheKindAndExplicitOnesTakeNone) {
  AddScript("game.any", "function OnInit() end");
  EXPECT_EQ(ShowEmpty("Plain"), -10000001);
  EXPECT_EQ(Eval<int>("return EntityExtension.ShowSkeletonEntity(ClientApp.Entity, '" +
                      Asset("Slime") + "', 'Hero', EntityLuaData('game.any'))"),
            -10000002);
  EXPECT_EQ(Show("Plain", "game.any"), -10000003);
  // The caller picks 7 here, so the counter must not move: the ID read next is still the -10000003
  // handed out by the show before.
  EXPECT_EQ(Eval<int>("return ClientApp.Entity:ShowSkeletonEntity(7, '" + Asset("Slime") +
                      "', 'Hero', EntityLuaData('game.any'))"),
            7);
  EXPECT_EQ(Eval<int>("return EntityExtension.ID"), -10000003);
  EXPECT_TRUE(
      Eval<bool>("return EntityExtension.ComparisonID(5, 5) and "
                 "not EntityExtension.ComparisonID(5, 6) and EntityExtension.GetID(9) == 9"));
  Settle();
  // Three automatic ids and the explicit 7 make four entities, all requested before a single
  // Settle.
  EXPECT_EQ(entities().EntityCount(), 4);
}

TEST_F(EntityExtensionLuaTest, SafeHideHidesShownAndLoadingEntitiesAndIgnoresTheRest) {
  // There is deliberately no Settle after this show, because the first hide must meet an entity
  // that is still loading.
  const int loading = ShowEmpty("Plain");
  ASSERT_TRUE(entities().IsLoadingEntity(loading));
  Exec("EntityExtension.SafeHideEntity(" + std::to_string(loading) + ")");
  EXPECT_FALSE(entities().IsLoadingEntity(loading));
  const int shown = ShowEmpty("Plain");
  Settle();
  EXPECT_FALSE(entities().HasEntity(loading));  // cancelled, never shown
  // Taken before the successful hide, so neither that hide nor the two calls that find nothing may
  // add a log line.
  const std::size_t lines = log_.size();
  Exec("ClientApp.Entity:SafeHideEntity(" + std::to_string(shown) + ")");
  EXPECT_FALSE(entities().HasEntity(shown));
  // One id was just hidden and the other was never shown; both have to be ignored without an
  // error.
  Exec("EntityExtension.SafeHideEntity(" + std::to_string(shown) +
       "); "
       "EntityExtension.SafeHideEntity(12345)");
  EXPECT_EQ(log_.size(), lines);  // nothing to hide, nothing said
}

TEST_F(EntityExtensionLuaTest, GroupQueriesAndGroupHidesSeeOnlyThatGroup) {
  ShowEmpty("Plain", "Effect");
  ShowEmpty("Plain", "Effect");
  const int other = ShowEmpty("Plain", "Hero");
  Settle();
  EXPECT_EQ(Eval<int>("return #ClientApp.Entity:GetGroupEntitys('Effect')"), 2);
  // An unknown group must give an empty table, since taking the length of nil would raise an error
  // in Lua.
  EXPECT_EQ(Eval<int>("return #ClientApp.Entity:GetGroupEntitys('Nowhere')"), 0);
  Exec("ClientApp.Entity:HideGroupEntitys('Effect')");
  Frames();
  EXPECT_EQ(entities().EntityCount(), 1);
  EXPECT_TRUE(entities().HasEntity(other));
}

TEST_F(EntityExtensionLuaTest, EffectTimesFollowTheEmittingParticleSystems) {
  // The expected times are in milliseconds and compared as text, so the number format counts too:
  // 2500.0 would not match 2500. Sparks gives 0.5 + max(2, 1) = 2.5 s, hence 2500.
  const testing::Snippet cases[] = {
      {"Sparks", "2500"},  // 0.5 delay + max(2 duration, 1 lifetime); the disabled looper skipped
      {"Burst", "1500"},   // no emission rate: 0.5 delay + 1 lifetime
      {"Fountain", "-1"},  // one looping system decides
      {"Plain", "0"},      // no particle systems
  };
  for (const auto& c : cases) {
    const int id = ShowEmpty(c.code);
    Settle();
    EXPECT_EQ(Eval<std::string>("return tostring(EntityExtension.GetEffectTimes("
                                "ClientApp.Entity:GetEntity(" +
                                std::to_string(id) + ")))"),
              c.expected)
        << c.code;
  }
}

TEST_F(EntityExtensionLuaTest, ChangeEffectSpeedReachesTheEmittingSystemsOnly) {
  const int id = ShowEmpty("Sparks");
  Settle();
  // Sparks has systems on its root and on children, so the call must walk the tree: the root and
  // Short go to 3, while Quiet keeps its speed of 1.
  Exec("EntityExtension.ChangeEffectSpeed(ClientApp.Entity:GetEntity(" + std::to_string(id) +
       "), 3)");
  engine::Transform& root = Object(id).transform();
  EXPECT_EQ(Object(id).GetComponent<engine::ParticleSystem>()->main().simulationSpeed, 3);
  EXPECT_EQ(root.Find("Short")
                ->scene_object()
                .GetComponent<engine::ParticleSystem>()
                ->main()
                .simulationSpeed,
            3);
  EXPECT_EQ(root.Find("Quiet")
                ->scene_object()
                .GetComponent<engine::ParticleSystem>()
                ->main()
                .simulationSpeed,
            1);
}

TEST_F(EntityExtensionLuaTest, ADefaultEntityUsesTheUIShaderWhileShownAndTheWorldOneWhenHidden) {
  const int id = ShowEmpty("Model");
  Settle();
  auto* logic = Logic<DefaultEntityLogic>(id);
  ASSERT_NE(logic, nullptr);
  // Both materials are collected, although only the one with the actor shader is swapped below.
  ASSERT_EQ(logic->m_Materials.size(), 2u);
  engine::SceneObject& model = Object(id);
  auto* renderer = model.GetComponent<engine::SkinnedMeshRenderer>();
  auto* other =
      model.transform().Find("Other")->scene_object().GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(renderer->material()->shader()->name(), "ZM/Actor/UI_Bumped_Diffuse");
  EXPECT_EQ(other->material()->shader()->name(), "Standard");  // only the actor shader swaps
  // An odd scale set before the hide makes the reset to 1 visible.
  model.transform().set_localScale({4, 4, 4});
  Hide(id);
  EXPECT_EQ(renderer->material()->shader()->name(), "ZM/Actor/Bumped_Diffuse");
  EXPECT_EQ(model.transform().position(), engine::Vector3(-99999, -99999, -99999));
  EXPECT_EQ(model.transform().localScale(), engine::Vector3(1, 1, 1));
  // The new show takes the next id down but reuses the pooled model, which is why the renderer
  // pointer from the first show still serves for the last check.
  EXPECT_EQ(ShowEmpty("Model"), id - 1);
  Settle();
  EXPECT_EQ(renderer->material()->shader()->name(), "ZM/Actor/UI_Bumped_Diffuse");
}

TEST_F(EntityExtensionLuaTest, AttachingWithALayerMovesTheChildsActiveTreeToThatLayer) {
  const int parent = ShowEmpty("Plain");
  Settle();
  auto* logic = Logic<DefaultEntityLogic>(parent);
  // The fourth argument is the layer. This child is attached from Lua with layer 5, and the next
  // one from C++ without a layer, as the control that must stay on layer 0.
  const int child =
      Eval<int>("return ClientApp.Entity:GetEntity(" + std::to_string(parent) +
                ").Logic:AttachEntity('" + Asset("Model") + "', 'Effect', 'Slot', 5)");
  const int plain = logic->AttachEntity(Asset("Model"), "Effect", "Slot/Hand");
  Settle();
  // An attachment waits in this list until its child is shown, so an empty list means that both
  // requests were carried out.
  EXPECT_TRUE(logic->WaitEntitysID.empty());
  engine::Transform& attached = Object(child).transform();
  EXPECT_EQ(attached.parent()->scene_object().name(), "Slot");
  EXPECT_EQ(attached.localScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(attached.localPosition(), engine::Vector3(0));
  EXPECT_EQ(Object(child).layer(), 5);
  // A nested object is checked because setting the layer on the child's root alone would leave its
  // descendants on the old one.
  EXPECT_EQ(attached.Find("Visible/Deep")->scene_object().layer(), 5);
  EXPECT_EQ(attached.Find("Hidden")->scene_object().layer(), 0);  // inactive: kept
  EXPECT_EQ(Object(plain).layer(), 0);
  EXPECT_EQ(Object(plain).transform().parent()->scene_object().name(), "Hand");
}

}  // namespace
}  // namespace hearth

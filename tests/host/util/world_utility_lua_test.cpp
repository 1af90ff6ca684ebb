// The engine helpers that reach animators, timelines and particle systems, the tween helpers
// under the deterministic clock, and TouchEx, from Lua through the real host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/playable_director.h"
#include "engine/object_template.h"
#include "engine/render/particle_system.h"
#include "engine/transform.h"
#include "host/script_test.h"
#include "host/util/touch_ex.h"

namespace hearth {
namespace {

// Four objects for the helpers to tell apart: the hero and Pet are active, Ghost is inactive, and
// Bare has an animator with no controller. Track order matters too: Camera comes before Actor, and
// a test below indexes the outputs by that order. The particle systems name no start colour, so
// they begin with the default.
constexpr const char* kAnimated = R"({"name": "Hero", "components": [
  {"type": "Animator", "controller": {"name": "Hero", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
    {"name": "Run", "clip": {"name": "run", "length": 1, "loop": true}}]}},
  {"type": "PlayableDirector", "playableAsset": {"type": "TimelineAsset", "name": "Intro",
    "tracks": [{"name": "Camera", "type": "ActivationTrack", "clips": []},
               {"name": "Actor", "type": "AnimationTrack", "clips": []}]}},
  {"type": "ParticleSystem", "main": {"loop": false}}],
 "children": [
  {"name": "Pet", "components": [{"type": "Animator", "controller": {"name": "Pet", "states": [
    {"name": "Idle", "clip": {"name": "pidle", "length": 1}},
    {"name": "Run", "clip": {"name": "prun", "length": 1}}]}},
    {"type": "ParticleSystem", "main": {"loop": false}}]},
  {"name": "Ghost", "active": false, "components": [
    {"type": "Animator", "controller": {"name": "Ghost", "states": [
      {"name": "Idle", "clip": {"name": "gidle", "length": 1}},
      {"name": "Run", "clip": {"name": "grun", "length": 1}}]}},
    {"type": "ParticleSystem", "main": {"loop": false}}]},
  {"name": "Bare", "components": [{"type": "Animator"}]}
 ]})";

class WorldUtilityLuaTest : public testing::ScriptTest {
 protected:
  // The base fixture comes first because it provides engine_, and the template is parsed with that
  // engine's factories and layers. The script global and hero_ refer to the same object, so
  // changes made from Lua can be read back in C++.
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    auto parsed = engine::ObjectTemplate::Parse(kAnimated, "hero.template", engine_->factories(),
                                                engine_->layers());
    hero_ = &parsed->Instantiate(*engine_);
    L().SetGlobal("hero", hero_);
    engine_->RunFrame();
  }
  // Dereferences the result of Find unchecked, so name must match a child in the template, such as
  // Pet or Ghost.
  engine::SceneObject& Child(const std::string& name) {
    return hero_->transform().Find(name)->scene_object();
  }
  // Reads layer 0; the object must carry an Animator, since the component pointer is used
  // unchecked.
  static std::string State(engine::SceneObject& object) {
    return object.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }

  engine::SceneObject* hero_ = nullptr;
};

TEST_F(WorldUtilityLuaTest, PlayAnimationPlaysOnTheActiveTreeAndAlwaysAnswersFalse) {
  // The return value says nothing about success: it is false here although the hero and Pet do
  // switch to Run, and also false for a nil object.
  EXPECT_FALSE(Eval<bool>("return hero:PlayAnimation('Run')"));
  Frames(1);
  EXPECT_EQ(State(*hero_), "Run");
  EXPECT_EQ(State(Child("Pet")), "Run");
  EXPECT_EQ(State(Child("Ghost")), "Idle");  // inactive: not reached
  EXPECT_FALSE(Eval<bool>("return EngineExtension.PlayAnimation(nil, 'Run')"));
  const testing::Snippet cases[] = {
      {"return tostring(hero:isPlayAnimation('Run'))", "true"},
      {"return tostring(hero:isPlayAnimation('Idle'))", "false"},
      {"return tostring(EngineExtension.isPlayAnimation(nil, 'Run'))", "false"},
      // An animator without a controller is never in a state.
      {"return tostring(hero.transform:Find('Bare').sceneObject:isPlayAnimation('Run'))", "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<std::string>(c.code), c.expected) << c.code;
}

TEST_F(WorldUtilityLuaTest, SetBindValueBindsTheFirstOutputOfThatNameOrLogsIt) {
  auto* director = hero_->GetComponent<engine::PlayableDirector>();
  L().SetGlobal("director", director);
  L().SetGlobal("pet", &Child("Pet"));
  Exec("director:SetBindValue('Actor', pet)");
  const auto outputs = director->playableAsset()->outputs();
  ASSERT_EQ(outputs.size(), 2u);
  // The outputs follow the tracks, so index 1 is Actor and index 0 is Camera, which must stay
  // unbound.
  EXPECT_EQ(director->GetGenericBinding(outputs[1].sourceObject), &Child("Pet"));
  EXPECT_EQ(director->GetGenericBinding(outputs[0].sourceObject), nullptr);
  // An unknown output name raises no error; the name goes to the log.
  Exec("EngineExtension.SetBindValue(director, 'Nowhere', pet)");
  EXPECT_TRUE(Logged("没找到: Nowhere"));
}

TEST_F(WorldUtilityLuaTest, ParticleColorColoursTheActiveTreesSystems) {
  Exec("ColorUtility.ParticleColor(hero, '#0E0E7B')");
  // #0E0E7B split into byte pairs is 14, 14 and 123; with no alpha digits given, alpha is 1.
  const engine::Color dark{14 / 255.0f, 14 / 255.0f, 123 / 255.0f, 1};
  EXPECT_EQ(hero_->GetComponent<engine::ParticleSystem>()->main().startColor, dark);
  EXPECT_EQ(Child("Pet").GetComponent<engine::ParticleSystem>()->main().startColor, dark);
  // Ghost is inactive, so it keeps the white it started with.
  EXPECT_EQ(Child("Ghost").GetComponent<engine::ParticleSystem>()->main().startColor,
            (engine::Color{1, 1, 1, 1}));
  // Two digits are no full colour, so the call raises a Lua error instead of painting something.
  EXPECT_NE(ErrorOf("ColorUtility.ParticleColor(hero, '#12')"), "");
}

TEST_F(WorldUtilityLuaTest, ValueTweensReportEveryStepAndCompleteAtTheEnd) {
  // Four tweens of 0.1 s run side by side. The integer one has no completion callback, so done
  // lists just float and vector, in the order they were started; the last one has neither setter
  // nor callback and must still run out quietly.
  Exec(R"(
    floats, ints, vectors, done = {}, {}, {}, {}
    TweenUtility.TweenFloatValue(0, function(v) floats[#floats + 1] = v end, 1, 0.1,
                                 function() done[#done + 1] = 'float' end)
    TweenUtility.TweenIntValue(0, function(v) ints[#ints + 1] = v end, 10, 0.1, nil)
    TweenUtility.TweenVector3Value(Vector3.zero, function(v) vectors[#vectors + 1] = v.x end,
                                   Vector3(2, 0, 0), 0.1, function() done[#done + 1] = 'vector' end)
    silent = TweenUtility.TweenFloatValue(0, nil, 1, 0.1, nil))");
  Frames(8);
  EXPECT_EQ(Eval<std::string>("return table.concat(done, ',')"), "float,vector");
  EXPECT_EQ(Eval<double>("return floats[#floats]"), 1.0);
  EXPECT_EQ(Eval<int>("return ints[#ints]"), 10);
  EXPECT_EQ(Eval<double>("return vectors[#vectors]"), 2.0);
  EXPECT_FALSE(Eval<bool>("return silent:IsActive()"));
  // Linear: the steps of the float tween are evenly spaced.
  const int steps = Eval<int>("return #floats");
  ASSERT_GE(steps, 3);
  EXPECT_NEAR(Eval<double>("return floats[2] - floats[1]"),
              Eval<double>("return floats[3] - floats[2]"), 1e-4);
}

TEST_F(WorldUtilityLuaTest, MovesAreSpeedBasedAndTheLookAtTurnsOnlyTheHeading) {
  Exec(R"(
    updates, moved = 0, false
    TweenUtility.TweenMove(hero.transform, function(t) updates = updates + 1 end, Vector3(2, 0, 0),
                           10, function() moved = true end))");
  Frames(5);
  EXPECT_FALSE(Eval<bool>("return moved"));  // 2 units at 10 per second: 0.2 s
  Frames(8);
  EXPECT_TRUE(Eval<bool>("return moved"));
  EXPECT_GT(Eval<int>("return updates"), 0);
  EXPECT_LT(glm::length(hero_->transform().position() - engine::Vector3(2, 0, 0)), 1e-4f);
  // At speed 100 this short way fits into the three frames that follow; the nil callback is
  // allowed.
  Exec(
      "pet = hero.transform:Find('Pet'); TweenUtility.TweenMoveTo(pet, Vector3(0, 0, 1), 100, "
      "nil)");
  Frames(3);
  EXPECT_LT(glm::length(Child("Pet").transform().position() - engine::Vector3(0, 0, 1)), 1e-4f);
  // A pitch of 10 is set first so that the test can see it survive. The target lies 5 along x and
  // 7 up: the heading becomes atan2(5, 0) = 90 degrees, while a full look-at would also have
  // tilted the hero up towards it.
  hero_->transform().set_eulerAngles({10, 0, 0});
  Exec("TweenUtility.TweenLookAt(hero.transform, hero.transform.position + Vector3(5, 7, 0), 0.1)");
  Frames(10);
  const engine::Vector3 euler = hero_->transform().eulerAngles();
  EXPECT_NEAR(euler.y, 90, 1e-2);
  EXPECT_NEAR(euler.x, 10, 1e-2);
}

TEST_F(WorldUtilityLuaTest, TouchExIsAComponentTypeWithNothingInIt) {
  // The type name must be known to the engine's factories, or the template could not create the
  // component.
  auto parsed =
      engine::ObjectTemplate::Parse(R"({"name": "Touch", "components": [{"type": "TouchEx"}]})",
                                    "touch.template", engine_->factories(), engine_->layers());
  engine::SceneObject& object = parsed->Instantiate(*engine_);
  ASSERT_NE(object.GetComponent<TouchEx>(), nullptr);
  L().SetGlobal("touch", object.GetComponent<TouchEx>());
  EXPECT_EQ(Eval<std::string>("return tostring(touch.enabled)"), "true");
}

}  // namespace
}  // namespace hearth

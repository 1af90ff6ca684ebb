// The preview stage through the real host: scripts set RolePlay's class-level state as the
// preview's buttons do, and the stage plays the hero's next state with its effects, falls back
// to the hero's idle, fires the shot on the hero's `keypoint` event and flies it to its aim; S
// toggles the time scale; GetEffectPoint finds the named points.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input.h"
#include "engine/object_template.h"
#include "engine/render/particle_system.h"
#include "engine/transform.h"
#include "host/authoring/role_play.h"
#include "host/script_test.h"

namespace hearth {
namespace {

// The stage: RolePlay's parent holds it first and the hero's holder second; the hero's attack
// fires "keypoint" with "shoot" at 0.1 s.
constexpr const char* kStage = R"({"name": "Stage", "children": [
  {"name": "Controls", "components": [{"type": "RolePlay"}]},
  {"name": "Holder", "position": [0, 0, 2], "children": [
    {"name": "Hero", "position": [1, 0, 0], "components": [
      {"type": "Animator", "controller": {"name": "Hero", "defaultState": "Hero_onehand_idle",
        "states": [
          {"name": "Hero_onehand_idle", "clip": {"name": "idle1", "length": 1, "loop": true}},
          {"name": "Hero_bow_idle", "clip": {"name": "idle2", "length": 1, "loop": true}},
          {"name": "idle", "clip": {"name": "idle3", "length": 1, "loop": true}},
          {"name": "attack", "clip": {"name": "attack", "length": 0.5,
            "events": [{"time": 0.1, "functionName": "keypoint", "stringParameter": "shoot"}]}}]}},
      {"type": "KeyPoint"}],
     "children": [{"name": "Body", "children": [
       {"name": "chest", "position": [0, 1.2, 0]},
       {"name": "weapon", "position": [0.5, 1, 0]}]}]}]}]})";

constexpr const char* kEffect = R"({"name": "Effect", "components": [
    {"type": "ParticleSystem", "main": {"playOnAwake": false}}],
  "children": [{"name": "Spark", "components": [
    {"type": "ParticleSystem", "main": {"playOnAwake": false}}]}]})";

class RolePlayLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    stage_ = &Place(kStage, "stage");
    effect_ = &Place(kEffect, "effect");
    extra_ = &Place(kEffect, "extra");
    shot_ = &Place(R"({"name": "Shot", "position": [9, 9, 9], "rotation": [0, 90, 0]})", "shot");
    hero_ = &stage_->transform().Find("Holder/Hero")->scene_object();
    L().SetGlobal("hero", hero_);
    engine_->RunFrame();  // the stage finds its hero before the first frame
  }
  void TearDown() override {
    RolePlay::ResetStatics();
    ScriptTest::TearDown();
  }
  engine::SceneObject& Place(const std::string& json, const char* global) {
    auto parsed = engine::ObjectTemplate::Parse(json, "stage.template", engine_->factories(),
                                                engine_->layers());
    engine::SceneObject& object = parsed->Instantiate(*engine_);
    L().SetGlobal(global, &object);
    return object;
  }
  std::string State() const {
    return hero_->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }
  bool Playing(engine::SceneObject& effect) const {
    for (auto* system : effect.GetComponentsInChildren<engine::ParticleSystem>()) {
      if (!system->isPlaying()) return false;
    }
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }

  engine::SceneObject* stage_ = nullptr;
  engine::SceneObject* effect_ = nullptr;
  engine::SceneObject* extra_ = nullptr;
  engine::SceneObject* shot_ = nullptr;
  engine::SceneObject* hero_ = nullptr;
};

TEST_F(RolePlayLuaTest, TheStageFindsItsHeroAndSizesTheEffectsByItsClips) {
  EXPECT_EQ(RolePlay::RoleAnimator.Get(), hero_->GetComponent<engine::Animator>());
  EXPECT_EQ(RolePlay::clipeffects.size(), 4u);
  const testing::Snippet snippets[] = {
      {"return RolePlay.RoleAnimator.sceneObject.name .. ' ' .. RolePlay.playtrans.name",
       "Hero Holder"},
      {"return table.concat(RolePlay.pointnames, ',')", "头顶,胸口,脚下,武器,原点"},
      {"return table.concat(RolePlay.weaponnames, ',')", "单手剑,双手剑,匕首,弓箭,法师"},
      {"return table.concat(RolePlay.modelnames, ',')", "onehand,twohand,dagger,bow,wand"},
      {"return RolePlay.nowmodel .. tostring(RolePlay.ishero) .. tostring(RolePlay.isshoot) .. "
       "tostring(RolePlay.nextani)",
       "onehandtruefalsenil"},
      {"return RolePlay.GetEffectPoint(hero.transform, 3).name .. ' ' .. "
       "RolePlay.GetEffectPoint(hero.transform, 1).name",
       "weapon chest"},
      {"return tostring(RolePlay.GetEffectPoint(hero.transform, 0)) .. ' ' .. "
       "tostring(RolePlay.GetEffectPoint(hero.transform, 4)) .. ' ' .. "
       "tostring(RolePlay.GetEffectPoint(nil, 3))",
       "nil nil nil"},
      {"return RolePlay.GetEffectPoint(hero.transform:Find('Body/weapon'), 3).name", "weapon"},
  };
  for (const auto& s : snippets) EXPECT_EQ(Eval<std::string>(s.code), s.expected) << s.code;
}

TEST_F(RolePlayLuaTest, TheNextStatePlaysWithItsEffectsThenTheHeroFallsBackToItsIdle) {
  Exec(R"(
    RolePlay.playeffect = effect
    RolePlay.extraplayeffect = { extra }
    RolePlay.shootEffectEx = shot
    RolePlay.time = 0.3
    RolePlay.nextani = 'attack'
    RolePlay.istime = true)");
  Frames(1);
  ASSERT_EQ(State(), "attack");
  EXPECT_TRUE(Playing(*effect_));
  EXPECT_TRUE(Playing(*extra_));
  EXPECT_FALSE(shot_->activeSelf());  // hidden until the hero shoots
  EXPECT_NEAR(RolePlay::nowtime, 0.3, 1e-6);
  EXPECT_NEAR(RolePlay::looptime, 0.32, 1e-6);
  // The idle state is played once the time is up (0.3 s: 15 frames of 0.02 s, give or take the
  // rounding of the countdown); the next state starts over 0.02 s later.
  int frames = 0;
  while (State() == "attack" && frames < 20) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(State(), "Hero_onehand_idle");
  EXPECT_GE(frames, 14);
  EXPECT_TRUE(RolePlay::istime);
  Frames(2);
  EXPECT_EQ(State(), "attack");
  // Without a next state the stage stops at idle.
  Exec("RolePlay.nextani = nil RolePlay.nowmodel = 'bow'");
  Frames(20);
  EXPECT_EQ(State(), "Hero_bow_idle");
  EXPECT_FALSE(RolePlay::istime);
  // Not a hero: plain "idle".
  Exec("RolePlay.ishero = false RolePlay.istime = true");
  Frames(1);
  EXPECT_EQ(State(), "idle");
}

TEST_F(RolePlayLuaTest, TheHerosShootEventFiresTheShotFromTheWeaponTowardsItsAim) {
  Exec(R"(
    RolePlay.shootEffectEx = shot
    RolePlay.shootspeed = 5
    RolePlay.time = 1
    RolePlay.nextani = 'attack'
    RolePlay.istime = true)");
  Frames(3);
  EXPECT_FALSE(shot_->activeSelf());
  EXPECT_FALSE(hero_->GetComponent<KeyPoint>()->aiming) << "isshoot is off";
  Exec("RolePlay.isshoot = true RolePlay.looptime = 0");  // the next state again, now shooting
  Frames(7);                                              // past the event at 0.1 s
  ASSERT_TRUE(shot_->activeSelf());
  engine::Transform& shot = shot_->transform();
  EXPECT_EQ(shot.parent(), &stage_->transform().Find("Holder")->scene_object().transform());
  EXPECT_LT(glm::length(shot.localEulerAngles()), 1e-4f);
  KeyPoint* key = hero_->GetComponent<KeyPoint>();
  ASSERT_TRUE(key->aiming);
  // It left the weapon (1.5, 1, 0 in the holder) along +z, 5 units a second, aiming 10 ahead.
  EXPECT_NEAR(key->aim.x, 1.5, 1e-4);
  EXPECT_NEAR(key->aim.z, 10, 1e-4);
  const float z = shot.localPosition().z;
  EXPECT_GT(z, 0);
  Frames(10);
  EXPECT_NEAR(shot.localPosition().z - z, 10 * 5 * 0.02, 1e-3);
  EXPECT_NEAR(shot.localPosition().x, 1.5, 1e-4);
  Exec("RolePlay.nextani = nil");
  Frames(200);  // never past the aim
  EXPECT_LT(glm::length(shot.localPosition() - key->aim), 1e-4f);
}

TEST_F(RolePlayLuaTest, STogglesTheTimeScaleAndAStoppedClockHoldsTheStage) {
  auto press = [&] {
    engine_->input().InjectKey(engine::KeyCode::S, true);
    Frames(1);
    engine_->input().InjectKey(engine::KeyCode::S, false);
    Frames(1);
  };
  press();
  EXPECT_EQ(engine_->time().timeScale(), 0);
  Exec("RolePlay.time = 0.1 RolePlay.nowtime = 0.1 RolePlay.istime = true");
  Frames(20);
  EXPECT_NEAR(RolePlay::nowtime, 0.1, 1e-6);
  EXPECT_TRUE(RolePlay::istime);
  press();
  EXPECT_EQ(engine_->time().timeScale(), 1);
  Frames(10);
  EXPECT_FALSE(RolePlay::istime);
  // Any other scale is not "running": S brings it back to 1.
  engine_->time().set_timeScale(0.5f);
  press();
  EXPECT_EQ(engine_->time().timeScale(), 1);
}

}  // namespace
}  // namespace hearth

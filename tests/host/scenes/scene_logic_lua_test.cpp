// Script-bound scenes driven by their scripts through the real host: a load with a SceneLuaData
// gives the scene a "[SceneLogic]" root whose script hears OnInit, OnEnter and OnUpdate; pause and
// recover; the scene's timers on the unscaled wheel; finds by name and tag; raycasts; the
// post-processing profile applied at the enter; the depth-of-field controls; binding errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "framework/resource/resource_component.h"
#include "host/scenes/scene_test.h"
#include "host/startup/pre_load_component.h"

namespace hearth {
namespace {

constexpr const char* kRecorder = R"(
  function OnInit(d) note('init:' .. tostring(d)) end
  function OnEnter(d) note('enter:' .. tostring(d)) end
  function OnUpdate(dt, rdt) updates = (updates or 0) + 1; lastDt = dt; lastRdt = rdt end
  function OnPause() note('pause') end
  function OnRecover() note('recover') end
  function OnQuit(d) note('quit:' .. tostring(d)) end
)";

class SceneLogicLuaTest : public testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    AddScript("scene.recorder", kRecorder);
  }
  engine::SceneObject& ObjectIn(const std::string& scene, const std::string& name) {
    for (engine::SceneObject* root : Scene(scene)->GetRootGameObjects()) {
      if (root->name() == name) return *root;
    }
    throw std::runtime_error(name + " is not a root of " + scene);
  }
};

TEST_F(SceneLogicLuaTest,
       ALoadWithARecordInitsThenEntersWithItsUserDataAndUpdatesFromTheNextFrame) {
  Exec("ClientApp.Scene:LoadSceneAddLogic('Forest', SceneLuaData('scene.recorder', 'ud'))");
  ASSERT_TRUE(RunUntil([this] { return Logic("Forest") != nullptr; }, "the scene logic"));
  SceneLogic* logic = Logic("Forest");
  EXPECT_EQ(notes(), "init:ud,enter:ud");
  EXPECT_TRUE(logic->IsEnter);
  EXPECT_EQ(logic->SceneAssetName, Path("Forest"));
  EXPECT_EQ(logic->scene_object().name(), "[SceneLogic]");
  EXPECT_EQ(engine_->active_scene().name(), "Start");  // a load never changes it
  EXPECT_EQ(EvalInScene<std::string>("Forest", "return tostring(updates)"), "nil");
  engine_->time().set_timeScale(0.5f);
  Frames();
  EXPECT_EQ(EvalInScene<int>("Forest", "return updates"), 1);
  // Scaled seconds first, unscaled second.
  EXPECT_FLOAT_EQ(EvalInScene<float>("Forest", "return lastDt"), 0.01f);
  EXPECT_FLOAT_EQ(EvalInScene<float>("Forest", "return lastRdt"), 0.02f);
  // The script sees its logic and its scene.
  EXPECT_EQ(EvalInScene<std::string>("Forest",
                                     "return self.SceneName .. ':' .. self.Scene.name .. "
                                     "':' .. tostring(self.IsActive) .. ':' .. "
                                     "tostring(self.UserData)"),
            "Forest:Forest:false:ud");
}

TEST_F(SceneLogicLuaTest, PauseStopsTheUpdatesAndEveryCallNotifiesRecoverResumesThem) {
  LoadWithLogic("Forest", "scene.recorder");
  Frames();
  ClearNotes();
  EvalInScene<void>("Forest", "self:Pause(true); self:Pause(true)");
  EXPECT_EQ(notes(), "pause,pause");
  EXPECT_TRUE(EvalInScene<bool>("Forest", "return self.IsPause"));
  const int frozen = EvalInScene<int>("Forest", "return updates");
  Frames(3);
  EXPECT_EQ(EvalInScene<int>("Forest", "return updates"), frozen);
  EvalInScene<void>("Forest", "self:Pause(false)");
  EXPECT_EQ(notes(), "pause,pause,recover");
  Frames(2);
  EXPECT_EQ(EvalInScene<int>("Forest", "return updates"), frozen + 2);
}

TEST_F(SceneLogicLuaTest,
       SceneTimersRunAtTimeScaleZeroAndDieWithTheSceneEntityTimersOfTheSameSerialLive) {
  LoadWithLogic("Forest", "scene.recorder");
  // Both wheels at the same next serial, so the scene's timer and an entity's share theirs.
  TimerHelper& scaled = timers().helper;
  TimerHelper& unscaled = timers().unscaledTimeHelper;
  while (scaled.lastSerial() < unscaled.lastSerial()) scaled.del(scaled.add(1000, 0, nullptr));
  while (unscaled.lastSerial() < scaled.lastSerial()) {
    unscaled.del(unscaled.add(1000, 0, nullptr));
  }
  engine_->time().set_timeScale(0);
  const int sceneTimer = EvalInScene<int>("Forest", R"(
    ticks = 0
    return self:CreateTimer(20, 20, function(id) ticks = ticks + 1; return true end))");
  int entityTicks = 0;
  const int entityTimer = timers().Add(20, 20, [&entityTicks](std::int32_t) {
    ++entityTicks;
    return true;
  });
  ASSERT_EQ(sceneTimer, entityTimer);
  Frames(10);
  EXPECT_GT(EvalInScene<int>("Forest", "return ticks"), 0);  // unscaled time goes on
  EXPECT_EQ(entityTicks, 0);                                 // scaled time stands still
  EXPECT_EQ(EvalInScene<int>("Forest", "return #self.timerList"), 1);
  engine_->time().set_timeScale(1);
  const int unscaledBefore = unscaled.Count();
  Unload("Forest");
  EXPECT_EQ(unscaled.Count(), unscaledBefore - 1);
  const int ticked = entityTicks;
  Frames(5);
  EXPECT_GT(entityTicks, ticked);
  EXPECT_EQ(notes(), "init:nil,enter:nil,quit:nil");
}

TEST_F(SceneLogicLuaTest, FindNameSeesInactiveObjectsAndFindTagKeepsToTheSceneAndItsActiveOnes) {
  LoadWithLogic("Town", "scene.recorder");
  LoadWithLogic("Forest", "scene.recorder");
  const std::vector<testing::Snippet> cases = {
      {"return self:FindName('Sleeper').name", "Sleeper"},  // under an inactive root
      {"return self:FindName('Camera').name", "Camera"},    // inactive itself, three deep
      {"return tostring(self:FindName('Guard'))", "nil"},   // Town's
      {"return tostring(self:FindName('Nowhere'))", "nil"},
      {R"(local names = {}
          for _, o in ipairs(self:FindTag('Enemy', true)) do names[#names + 1] = o.name end
          return table.concat(names, ' '))",
       "Camp Sleeper Scout"},
      {R"(local names = {}
          for _, o in ipairs(self:FindTag('Enemy', false)) do names[#names + 1] = o.name end
          return table.concat(names, ' '))",
       "Scout"},  // Town's active Guard carries the tag too
      {"return #self:FindTag('Nobody', true) .. ':' .. #self:FindTag('Nobody', false)", "0:0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvalInScene<std::string>("Forest", c.code), c.expected) << c.code;
  }
}

TEST_F(SceneLogicLuaTest, RaycastsReachOneLayerWithinAHundredUnitsAndReportEntitiesOrMinusOne) {
  LoadWithLogic("Forest", "scene.recorder");
  // A perspective camera at the origin looking along +z, an entity 10 units ahead with a box,
  // and Forest's ground box, whose top is at y = 1.
  engine::SceneObject& eye = engine_->CreateObject("Eye");
  eye.AddComponent<engine::Camera>();
  const int id = Eval<int>(
      "return ClientApp.Entity:ShowEmptyEntity("
      "'Assets/Game/BuildResources/Entity/Target.template', 'Monster', nil)");
  Settle();
  framework::Entity* target = entities().GetEntity(id);
  ASSERT_NE(target, nullptr);
  target->scene_object().transform().set_position({0, 5, 10});
  eye.transform().set_position({0, 5, 0});
  engine::SceneObject& post = engine_->CreateObject("Post");
  post.AddComponent<engine::BoxCollider>().set_size({2, 2, 2});
  post.transform().set_position({8, 5, 10});
  Frames(2);  // colliders follow their transforms in the physics step
  Exec(R"(
    eye = SceneObject.Find('Eye'):GetComponent('Camera')
    centre = Vector3(Screen.width / 2, Screen.height / 2, 0))");
  const std::vector<testing::Snippet> cases = {
      {"return self:GetTargetRayCast(eye, centre, 0)", std::to_string(id)},
      {"return self:GetTargetRayCast(eye, centre, 32)", std::to_string(id)},  // 32 mod 32
      {"return self:GetTargetRayCast(eye, centre, 3)", "-1"},                 // not on that layer
      {"return self:GetTargetRayCast(eye, eye:WorldToScreenPoint(Vector3(8, 5, 10)), 0)",
       "-1"},  // a collider that is no entity
      {"return self:GetTargetRayCast(eye, Vector3(0, Screen.height, 0), 0)", "-1"},  // nothing
      {"return self:GetTargetRayCast(nil, centre, 0)", "-1"},
      {"local p = self:GetPointRayCast(eye, centre, 0) return string.format('%g %g %g', p.x, p.y, "
       "p.z)",
       "0 5 9"},
      {"local p = self:GetPointRayCast(eye, centre, 3) return string.format('%g %g %g', p.x, p.y, "
       "p.z)",
       "0 0 0"},
      {"local p = self:GetScenePointRayCast(Vector3(3, 20, 4), 0) "
       "return string.format('%g %g %g', p.x, p.y, p.z)",
       "3 1 4"},
      {"local p = self:GetScenePointRayCast(Vector3(3, 150, 4), 0) "
       "return string.format('%g %g %g', p.x, p.y, p.z)",
       "0 0 0"},  // the ground is 149 units below
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvalInScene<std::string>("Forest", c.code), c.expected) << c.code;
  }
}

TEST_F(SceneLogicLuaTest, AForestSceneTakesACopyOfThePreloadedPostForestProfile) {
  const std::string profilePath = AssetUtility::GetPostProcessProfilePath("Post_Forest");
  auto& preload = *ClientApp::Component<PreLoadComponent>();
  preload.AddPreLoad(profilePath);
  preload.StartPreLoad();
  ASSERT_TRUE(RunUntil([&] { return preload.GetAsset(profilePath) != nullptr; }, "the profile"));
  // The camera is inactive: CameraPos (active) is found, its Camera descendant by name.
  LoadWithLogic("Forest", "scene.recorder");
  auto* volume = ObjectIn("Forest", "CameraPos")
                     .transform()
                     .Find("Rig/Camera")
                     ->scene_object()
                     .GetComponent<engine::PostProcessVolume>();
  ASSERT_NE(volume, nullptr);
  ASSERT_TRUE(volume->profile());
  ASSERT_NE(volume->profile()->GetDepthOfField(), nullptr);
  EXPECT_FLOAT_EQ(volume->profile()->GetDepthOfField()->aperture, 4);
  EXPECT_TRUE(volume->profile()->HasEffect("Bloom"));
  // Tweening the scene's depth of field leaves the preloaded profile as it was.
  EvalInScene<void>("Forest", "self:StartChangeDepth(self:FindName('Camera'), 1.5)");
  EXPECT_FLOAT_EQ(volume->profile()->GetDepthOfField()->aperture, 1.5f);
  const auto* cached = preload.GetAsset(profilePath)->post_process_profile();
  EXPECT_FLOAT_EQ(cached->GetDepthOfField()->aperture, 4);
  EXPECT_FALSE(cached->GetDepthOfField()->enabled);
  // Town has no CameraPos: its enter skips the profile silently.
  LoadWithLogic("Town", "scene.recorder");
  EXPECT_TRUE(Logic("Town")->IsEnter);
}

TEST_F(SceneLogicLuaTest, EndChangeDepthDuringATweenLeavesTheEndValueAndNoCompletionRunsLater) {
  LoadWithLogic("Forest", "scene.recorder");
  Exec(R"(
    cam = SceneObject.Find('CameraPos')
    profile = PostProcessProfile()
    cam:GetComponentInChildren('PostProcessVolume', true).profile = profile)");
  // Without a camera object nothing happens; a camera without a volume gets one, without a
  // profile nothing more.
  EvalInScene<void>("Forest", "self:StartChangeDepth(nil, 2)");
  EXPECT_EQ(Eval<std::string>("return tostring(profile:TryGetSettings('DepthOfField'))"), "nil");
  engine::SceneObject& bare = engine_->CreateObject("Bare");
  EvalInScene<void>("Forest", "self:StartChangeDepth(SceneObject.Find('Bare'), 2)");
  ASSERT_NE(bare.GetComponent<engine::PostProcessVolume>(), nullptr);
  EXPECT_FALSE(bare.GetComponent<engine::PostProcessVolume>()->profile());

  EvalInScene<void>("Forest", "self:StartChangeDepth(self:FindName('Camera'), 2)");
  EXPECT_EQ(Eval<std::string>("local d = profile:TryGetSettings('DepthOfField') "
                              "return string.format('%s %g', d.enabled, d.aperture)"),
            "true 2");
  EvalInScene<void>("Forest", "self:ChangeDepth(self:FindName('Camera'), 2, 12, 1)");
  Frames(10);
  const float midway = Eval<float>("return profile:TryGetSettings('DepthOfField').aperture");
  EXPECT_GT(midway, 2);
  EXPECT_LT(midway, 12);
  EXPECT_TRUE(EvalInScene<bool>("Forest", "return self.tween:IsActive()"));
  EvalInScene<void>("Forest", "self:EndChangeDepth(self:FindName('Camera'), 3)");
  Frames(80);  // well past the tween's end
  EXPECT_EQ(Eval<std::string>("local d = profile:TryGetSettings('DepthOfField') "
                              "return string.format('%s %g', d.enabled, d.aperture)"),
            "false 3");
  // Run to its end, a tween switches the effect off and leaves the end value.
  EvalInScene<void>("Forest",
                    "self:StartChangeDepth(self:FindName('Camera'), 2) "
                    "self:ChangeDepth(self:FindName('Camera'), 2, 6, 0.2)");
  EXPECT_TRUE(Eval<bool>("return profile:TryGetSettings('DepthOfField').enabled"));
  Frames(30);
  EXPECT_EQ(Eval<std::string>("local d = profile:TryGetSettings('DepthOfField') "
                              "return string.format('%s %g', d.enabled, d.aperture)"),
            "false 6");
}

TEST_F(SceneLogicLuaTest, AScriptWithoutOnInitOrMissingFailsTheBindingAndGetsNoCalls) {
  AddScript("scene.noinit", "function OnEnter() note('entered') end");
  LoadWithLogic("Forest", "scene.noinit");
  EXPECT_TRUE(Logged("SceneLogic: the script defines no OnInit: scene.noinit"));
  EXPECT_EQ(notes(), "");
  LoadWithLogic("Town", "scene.absent");
  EXPECT_TRUE(Logged(std::string(ScriptEnvironment::kMissingScript) + "scene.absent"));
  // A logic whose record is no SceneLuaData stays unbound, but enters.
  SceneLogic* logic = Logic("Town");
  ASSERT_NE(logic, nullptr);
  logic->Clear();
  logic->OnEnter(std::any(std::string("not a record")));
  EXPECT_TRUE(logic->IsEnter);
  EXPECT_FALSE(logic->environment().bound());
}

}  // namespace
}  // namespace hearth

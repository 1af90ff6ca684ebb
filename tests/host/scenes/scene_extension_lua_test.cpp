// Scene switching through the scripts' SceneExtension and the load-event register: loads with a
// logic, the active-scene switch with its notifications and cameras (and the tall-screen rule),
// restarts, safe unloads, SceneLoadEvent callbacks, and that an unloaded scene leaves nothing of
// itself behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "framework/resource/resource_component.h"
#include "host/scenes/scene_load_event_register.h"
#include "host/scenes/scene_test.h"

namespace hearth {
namespace {

// Drives loads, switches, restarts and unloads from Lua and judges them mainly by the notes the
// scene scripts leave. The recorder script here writes one note per callback, with the scene's
// name and any data, and the notes are compared as one comma-joined string, so their order is
// checked as well. A typical test loads a scene with a logic, clears the notes and then acts,
// which leaves only the effects of that step to compare. Engine state, such as the active scene,
// cameras and live counts, is checked beside the notes.
constexpr const char* kSwitchRecorder = R"(
  function OnInit(d) note('init:' .. self.SceneName .. ':' .. tostring(d)) end
  function OnEnter(d) note('enter:' .. self.SceneName .. ':' .. tostring(d)) end
  function OnActive() note('active:' .. self.SceneName) end
  function OnInActive() note('inactive:' .. self.SceneName) end
  function OnQuit(d) note('quit:' .. self.SceneName .. ':' .. tostring(d)) end
)";

class SceneExtensionLuaTest : public testing::SceneTest {
 protected:
  // The script belongs to the boot made by the base class. A test that boots again has to add it
  // again, as the screen-size test does.
  void SetUp() override {
    SceneTest::SetUp();
    AddScript("scene.switch", kSwitchRecorder);
  }
  // Inactive objects are searched too, because a scene that is not active has its camera object
  // switched off. The scene must be loaded; a camera name that is not found gives null.
  engine::Camera* CameraOf(const std::string& scene, const std::string& name) {
    for (engine::SceneObject* root : Scene(scene)->GetRootGameObjects()) {
      for (auto* camera : root->GetComponentsInChildren<engine::Camera>(true)) {
        if (camera->scene_object().name() == name) return camera;
      }
    }
    return nullptr;
  }
  // The name is pasted into a Lua string literal, so it must not contain a quote or a backslash.
  void SetActive(const std::string& scene) {
    Exec("ClientApp.Scene:SetActiveScene('" + scene + "')");
  }
  // Looks only at the root objects themselves, not at their children, since a scene's logic sits
  // on a root.
  int LogicsIn(const std::string& scene) {
    int count = 0;
    for (engine::SceneObject* root : Scene(scene)->GetRootGameObjects()) {
      count += static_cast<int>(root->GetComponents<SceneLogic>().size());
    }
    return count;
  }
};

TEST_F(SceneExtensionLuaTest, SetActiveSceneTellsTheLogicsAndSwitchesTheMainCameras) {
  LoadWithLogic("Forest", "scene.switch");
  // Loading alone does not switch: the start scene stays active until SetActiveScene is called.
  EXPECT_EQ(engine_->active_scene().name(), "Start");
  SetActive("Forest");
  // This pointer stays usable after the switch to Town, because Forest is left loaded and only its
  // camera object is turned off.
  engine::Camera* forestCamera = CameraOf("Forest", "Camera");
  EXPECT_EQ(engine_->active_scene().name(), "Forest");
  EXPECT_EQ(SceneExtension::ActiveScenePath, Path("Forest"));
  EXPECT_TRUE(forestCamera->scene_object().activeSelf());
  EXPECT_EQ(scenes().MainCamera(), forestCamera);
  EXPECT_TRUE(Logic("Forest")->IsActive());

  // A second load leaves the active scene where it was.
  LoadWithLogic("Town", "scene.switch");
  EXPECT_EQ(engine_->active_scene().name(), "Forest");
  ClearNotes();
  SetActive("Town");
  // The scene being left is told before the scene being entered, so a script can give something up
  // before the next one takes it.
  EXPECT_EQ(notes(), "inactive:Forest,active:Town");
  EXPECT_FALSE(forestCamera->scene_object().activeSelf());
  EXPECT_TRUE(CameraOf("Town", "TownCamera")->scene_object().activeSelf());
  EXPECT_EQ(scenes().MainCamera(), CameraOf("Town", "TownCamera"));
  EXPECT_EQ(engine_->active_scene().name(), "Town");
  EXPECT_FALSE(Logic("Forest")->IsActive());

  // A scene that is not loaded changes nothing.
  ClearNotes();
  SetActive("Nowhere");
  EXPECT_EQ(notes(), "");
  EXPECT_EQ(SceneExtension::ActiveScenePath, Path("Town"));
  // The switch itself, towards no scene (or one since unloaded): the current scene's logics hear
  // it, nothing becomes active.
  Exec(
      "ClientApp.Scene:activeSceneChanged(ClientApp.Scene:GetScene(AssetUtility.GetScenePath("
      "'Town')), nil)");
  // With no target only the notification goes out; the engine's active scene and the stored path
  // both stay at Town.
  EXPECT_EQ(notes(), "inactive:Town");
  EXPECT_EQ(engine_->active_scene().name(), "Town");
  EXPECT_EQ(SceneExtension::ActiveScenePath, Path("Town"));
}

// The rule compares height with width: 2340 / 1080 is about 2.17 and gives 8.5, while 1920 / 1080
// is about 1.78 and the landscape 720 / 1280 about 0.56, so both keep 5.
TEST_F(SceneExtensionLuaTest, OnlyScreensTallerThanTwoToOneGetTheMainCameraSizeEightAndAHalf) {
  struct ScreenCase {
    int width, height;
    float size;
  };
  for (const ScreenCase c :
       {ScreenCase{1080, 2340, 8.5f}, ScreenCase{1080, 1920, 5.0f}, ScreenCase{1280, 720, 5.0f}}) {
    // Each case boots anew with its own screen size, so the recorder script and the scene have to
    // be set up again.
    BootOn(c.width, c.height);
    AddScript("scene.switch", kSwitchRecorder);
    LoadWithLogic("Forest", "scene.switch");
    SetActive("Forest");
    EXPECT_FLOAT_EQ(CameraOf("Forest", "Camera")->orthographicSize, c.size)
        << c.width << "x" << c.height;
  }
}

// A restart replaces the logic in place: the old one quits with nil, the new one is initialised
// within the same call, and its enter follows later on the scaled clock.
TEST_F(SceneExtensionLuaTest,
       RestartQuitsWithNilInitsAtOnceAndEntersAfterAHundredScaledMilliseconds) {
  AddScript("scene.fresh", R"(
    function OnInit(d) note('fresh init:' .. tostring(d)) end
    function OnEnter(d) note('fresh enter:' .. tostring(d)) end)");
  LoadWithLogic("Forest", "scene.switch", "'a'");
  SceneLogic* old = Logic("Forest");
  // Taken before the restart, because `old` must not be used once its logic has been replaced; the
  // root object outlives it.
  engine::SceneObject& root = old->scene_object();
  ClearNotes();
  // Stopping scaled time separates what happens inside the Restart call from what waits for the
  // delay.
  engine_->time().set_timeScale(0);
  Exec("ClientApp.Scene:Restart('Forest', SceneLuaData('scene.fresh', 'b'))");
  EXPECT_EQ(notes(), "quit:Forest:nil,fresh init:b");
  SceneLogic* fresh = Logic("Forest");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(&fresh->scene_object(), &root);  // the same root, a new logic
  // A count of one shows that the old logic was removed and not merely told to quit.
  EXPECT_EQ(LogicsIn("Forest"), 1);
  EXPECT_FALSE(fresh->IsEnter);
  Frames(30);  // 600 ms of real time: the enter waits for scaled time
  EXPECT_EQ(notes(), "quit:Forest:nil,fresh init:b");
  engine_->time().set_timeScale(1);
  // The logic is looked up again for each check, and scaled time now runs, so the delayed enter
  // can arrive.
  ASSERT_TRUE(RunUntil([this] { return Logic("Forest")->IsEnter; }, "the restart's enter"));
  EXPECT_EQ(notes(), "quit:Forest:nil,fresh init:b,fresh enter:b");

  // Not loaded, or no logic root: nothing.
  ClearNotes();
  Exec("ClientApp.Scene:Restart('Town', SceneLuaData('scene.fresh', 'c'))");
  // A plain load gives Town no logic, so the second restart meets a loaded scene with nothing to
  // restart and must not add a logic either.
  Exec("ClientApp.Scene:LoadScene(AssetUtility.GetScenePath('Town'))");
  Settle();
  Exec("ClientApp.Scene:Restart('Town', SceneLuaData('scene.fresh', 'c'))");
  EXPECT_EQ(notes(), "");
}

TEST_F(SceneExtensionLuaTest, UnloadingTheActiveSceneFallsBackToTheStartSceneForTheNextLoad) {
  LoadWithLogic("Forest", "scene.switch");
  SetActive("Forest");
  ClearNotes();
  Unload("Forest", "'bye'");
  // Only the quit is noted: unloading the active scene does not send it an inactive notification
  // first.
  EXPECT_EQ(notes(), "quit:Forest:bye");
  EXPECT_EQ(SceneExtension::ActiveScenePath, "Assets/Game/Start.scene");
  EXPECT_EQ(Scene("Forest"), nullptr);
  // With the path back at the start scene, loading Town must not make Town active, nor look for
  // the unloaded Forest.
  LoadWithLogic("Town", "scene.switch");
  EXPECT_EQ(engine_->active_scene().name(), "Start");
  // Unloading a scene that is not the active one keeps the path.
  SetActive("Town");
  LoadWithLogic("Forest", "scene.switch");
  Unload("Forest");
  EXPECT_EQ(SceneExtension::ActiveScenePath, Path("Town"));
  // Not loaded: nothing.
  ClearNotes();
  Unload("Forest");
  EXPECT_EQ(notes(), "");
}

TEST_F(SceneExtensionLuaTest, UnloadHidesTheEntitiesUnderTheScenesRootsBeforeTheSceneGoes) {
  LoadWithLogic("Forest", "scene.switch");
  const int inside = Eval<int>(
      "return ClientApp.Entity:ShowEmptyEntity("
      "'Assets/Game/BuildResources/Entity/Target.template', 'Monster', "
      "nil)");
  // The same template and group as the first entity but never moved under the scene, so it shows
  // that the unload hides only what is inside.
  const int outside = Eval<int>(
      "return ClientApp.Entity:ShowEmptyEntity("
      "'Assets/Game/BuildResources/Entity/Target.template', 'Monster', "
      "nil)");
  Settle();
  framework::Entity* entity = entities().GetEntity(inside);
  ASSERT_NE(entity, nullptr);
  // A handle can still be asked whether its object exists after the unload, where a plain pointer
  // could dangle.
  engine::Handle<engine::SceneObject> instance(&entity->scene_object());
  // Deep under an inactive root: hidden all the same.
  engine::SceneObject* sleeper = Logic("Forest")->FindName("Sleeper");
  // Only the transform is moved and the entity component is not told, so the unload has to find
  // the entity through the scene's hierarchy.
  entity->scene_object().transform().SetParent(&sleeper->transform());
  Unload("Forest");
  EXPECT_FALSE(entities().HasEntity(inside));
  EXPECT_TRUE(entities().HasEntity(outside));
  EXPECT_FALSE(instance.IsNull());  // back in its group's pool, not destroyed with the scene
}

TEST_F(SceneExtensionLuaTest, ASceneLoadEventHearsProgressThenSuccessOnceAndGetsNoLogic) {
  Exec(R"(
    ev = SceneLoadEvent('tag')
    ev.Update = function(name, progress, u) note('update:' .. progress .. ':' .. u) end
    ev.Success = function(name, duration, u)
      note('success:' .. name .. ':' .. u .. ':' .. tostring(duration >= 0))
    end
    ClientApp.Scene:LoadScene(AssetUtility.GetScenePath('Town'), ev))");
  Settle();
  // Extra frames would expose a repeated callback; the notes must still hold a single update and a
  // single success.
  Frames(3);
  EXPECT_EQ(notes(), "update:1.0:tag,success:" + Path("Town") + ":tag:true");
  // The user data was a SceneLoadEvent and not logic data, so the scene loads without a logic.
  EXPECT_EQ(Logic("Town"), nullptr);
  // Failures reach only a SceneLoadEvent's Failure; a record without callbacks is fine.
  ClearNotes();
  Exec(R"(
    ev = SceneLoadEvent('why')
    ev.Failure = function(name, message, u) note('failure:' .. u .. ':' .. tostring(#message > 0)) end
    ClientApp.Scene:LoadScene(AssetUtility.GetScenePath('Missing'), ev)
    ClientApp.Scene:LoadScene(AssetUtility.GetScenePath('Forest'), SceneLoadEvent()))");
  Settle();
  EXPECT_EQ(notes(), "failure:why:true");
  EXPECT_EQ(Logic("Forest"), nullptr);
  EXPECT_NE(Scene("Forest"), nullptr);
}

TEST_F(SceneExtensionLuaTest, ALoadWhileTheSceneIsLoadingOnlyLogsAndOneRegisterMakesOneLogic) {
  // The register sits on the ClientApp object, once; another one subscribes nothing.
  auto registers = engine_->FindObjectsOfType<SceneLoadEventRegister>(true);
  ASSERT_EQ(registers.size(), 1u);
  EXPECT_NE(registers[0]->scene_object().GetComponent<ClientApp>(), nullptr);
  // If this second register subscribed as well, one load would be handled twice and leave two
  // logics and doubled notes.
  engine_->CreateObject("Second").AddComponent<SceneLoadEventRegister>();
  Frames();
  // Both calls run in one chunk with no frame between them, so the first load is still under way
  // when the second is asked for. The data 1 wins and the data 2 is dropped.
  Exec(R"(
    ClientApp.Scene:LoadSceneAddLogic('Forest', SceneLuaData('scene.switch', 1))
    ClientApp.Scene:LoadSceneAddLogic('Forest', SceneLuaData('scene.switch', 2)))");
  EXPECT_TRUE(Logged("场景正在加载中: Forest"));
  Settle();
  EXPECT_EQ(notes(), "init:Forest:1,enter:Forest:1");
  EXPECT_EQ(LogicsIn("Forest"), 1);
}

TEST_F(SceneExtensionLuaTest, AnUnloadedSceneLeavesNoObjectEntityTimerAssetOrEnvironmentBehind) {
  // The script holds on to what could leak: its environment, two timers, and engine objects kept
  // in `found` and `last`.
  AddScript("scene.busy", R"(
    function OnInit(d)
      envs[_ENV] = true
      self:CreateTimer(10, 10, function() return true end)
      self:CreateTimer(5000, 0, function() return false end)
    end
    function OnEnter(d) found = self:FindTag('Enemy', true) end
    function OnUpdate(dt, rdt) last = self:FindName('Scout') end)");
  // The keys are weak, so this table does not keep an environment alive; an entry disappears once
  // nothing else refers to it and the collector has run.
  Exec("envs = setmetatable({}, {__mode = 'k'})");
  auto& resources = *ClientApp::Component<framework::ResourceComponent>();
  // Frames and a collection come before the counts, so leftovers of the boot are not mistaken for
  // the baseline.
  Frames(2);
  L().CollectGarbage();
  const std::size_t objects = engine_->objects()->live_count();
  const int entityCount = entities().EntityCount();
  const int unscaledTimers = timers().unscaledTimeHelper.Count();
  const int scaledTimers = timers().helper.Count();
  const std::size_t assets = resources.loaded_asset_count();
  const int sceneCount = engine_->sceneCount();

  // Cave's volume names the profile asset: the load holds it, the volume keeps a copy.
  LoadWithLogic("Cave", "scene.busy");
  LoadWithLogic("Forest", "scene.busy");
  SetActive("Forest");
  Frames(5);
  auto* volume = Logic("Cave")->FindName("Lens")->GetComponent<engine::PostProcessVolume>();
  ASSERT_TRUE(volume != nullptr && volume->profile());
  EXPECT_FLOAT_EQ(volume->profile()->GetDepthOfField()->aperture, 4);
  // Proves that the load really raised the asset count; otherwise the equality after the unload
  // would say nothing.
  EXPECT_GT(resources.loaded_asset_count(), assets);
  // Two scenes with two timers each make four, all still pending, so the unload has live timers to
  // remove.
  EXPECT_EQ(timers().unscaledTimeHelper.Count(), unscaledTimers + 4);
  // Cave goes while another scene is active and Forest goes as the active one, so both ways of
  // unloading are covered.
  Unload("Cave");
  Unload("Forest");
  Frames(2);
  L().CollectGarbage();
  EXPECT_EQ(engine_->objects()->live_count(), objects);
  EXPECT_EQ(entities().EntityCount(), entityCount);
  EXPECT_EQ(timers().unscaledTimeHelper.Count(), unscaledTimers);
  EXPECT_EQ(timers().helper.Count(), scaledTimers);
  EXPECT_EQ(resources.loaded_asset_count(), assets);
  // The table is keyed by environments and not by 1, 2, 3, so `#` cannot count it and the entries
  // are walked instead.
  EXPECT_EQ(Eval<int>("local n = 0 for _ in pairs(envs) do n = n + 1 end return n"), 0);
  EXPECT_EQ(engine_->sceneCount(), sceneCount);
}

}  // namespace
}  // namespace hearth

namespace hearth {
namespace {

// A scene's own script may unload its scene from its update or from one of its timers: the
// logic is quit and destroyed under its own running callback.
TEST_F(SceneExtensionLuaTest, ASceneScriptCanUnloadItsOwnSceneFromItsUpdateOrItsTimer) {
  // `mode` is a global of the script's own environment, so Forest and Town can run the same script
  // and still leave in different ways. The timer callback uses `self` and returns true around the
  // unload of its own scene.
  AddScript("scene.leaver", R"(
    function OnInit(d) mode = d end
    function OnEnter(d)
      if mode == 'timer' then
        self:CreateTimer(10, 10, function()
          ClientApp.Scene:SafeUnloadScene(self.SceneName, 'from timer')
          return true
        end)
      end
    end
    function OnUpdate(dt, rdt)
      if mode == 'update' then ClientApp.Scene:SafeUnloadScene(self.SceneName, 'from update') end
    end
    function OnQuit(d) note('quit:' .. tostring(d)) end)");
  LoadWithLogic("Forest", "scene.leaver", "'update'");
  LoadWithLogic("Town", "scene.leaver", "'timer'");
  Frames(10);
  Settle();
  EXPECT_EQ(Scene("Forest"), nullptr);
  EXPECT_EQ(Scene("Town"), nullptr);
  // The two scenes leave independently, so each note is searched for on its own and no order
  // between them is assumed.
  const std::string recorded = notes();
  EXPECT_NE(recorded.find("quit:from update"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("quit:from timer"), std::string::npos) << recorded;
}

}  // namespace
}  // namespace hearth

namespace hearth {
namespace {

// A scene file whose "name" is not its file name is still the scene its asset name loads.
TEST_F(SceneExtensionLuaTest, ASceneNamedOtherThanItsFileGetsItsLogicAndSwitchesByItsFileName) {
  // Loading, switching and unloading take the file name Marsh, while the loaded scene and its
  // logic answer to the inner name Swamp. The stored path follows the file, so it must hold Marsh
  // even though the engine reports Swamp as active.
  LoadWithLogic("Marsh", "scene.switch", "'m'");
  ASSERT_NE(Logic("Swamp"), nullptr);
  EXPECT_EQ(notes(), "init:Swamp:m,enter:Swamp:m");
  SetActive("Marsh");
  EXPECT_EQ(engine_->active_scene().name(), "Swamp");
  EXPECT_EQ(SceneExtension::ActiveScenePath, Path("Marsh"));
  Unload("Marsh");
  EXPECT_EQ(Scene("Swamp"), nullptr);
  EXPECT_EQ(SceneExtension::ActiveScenePath, "Assets/Game/Start.scene");
}

}  // namespace
}  // namespace hearth

// Scenes from scripts: Scene values by handle (safe after an unload), SceneManager, the scene of
// an object and the tag lookups; the scene manager (SceneComponent) with a Lua value as user
// data carried through its events, its queries and its main camera.
#include "lua/platform/scene_lua.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/camera.h"
#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/resource/resource_component.h"
#include "framework/scene/scene_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Sets up two scenes with three objects tagged Enemy between them, so that lookups by tag have to
// cross scenes and go down to a child.
class LuaPlatformSceneTest : public PlatformTest {
 protected:
  LuaPlatformSceneTest() {
    forest_ = &engine().CreateScene("Forest", "Assets/Forest.scene");
    engine::Scene& start = engine().active_scene();
    // New objects go into the active scene, so Forest is made active just while Wolf and Tail are
    // created. The start scene is then restored, which puts Stone there and lets the tests begin
    // with Untitled active.
    engine().SetActiveScene(*forest_);
    engine::SceneObject& wolf = engine().CreateObject("Wolf");
    wolf.set_tag("Enemy");
    engine().CreateObject("Tail", &wolf.transform()).set_tag("Enemy");
    engine().SetActiveScene(start);
    engine().CreateObject("Stone").set_tag("Enemy");
    SetGlobal("wolf", &wolf);
  }
  // Borrowed from the engine and not freed here. The unload test leaves this pointer alone once
  // the scene is unloaded and goes on through the Lua value.
  engine::Scene* forest_ = nullptr;
};

TEST_F(LuaPlatformSceneTest, ScenesAndTheSceneManagerAsScriptsSeeThem) {
  // GetSceneAt counts from 0, while the returned Lua lists count from 1. Forest has a root count
  // of 1 because Tail hangs below Wolf. The tag search lists Stone first although Wolf was created
  // earlier: results go scene by scene, with a parent before its child.
  static constexpr Case kCases[] = {
      {"count", "return SceneManager.sceneCount", "2"},
      {"active", "return SceneManager.GetActiveScene().name", "Untitled"},
      {"by name", "return SceneManager.GetSceneByName('Forest').path", "Assets/Forest.scene"},
      {"by path", "return SceneManager.GetSceneByPath('Assets/Forest.scene').name", "Forest"},
      {"missing", "return SceneManager.GetSceneByName('Nowhere')", "nil"},
      {"at", "return SceneManager.GetSceneAt(1).name .. SceneManager.GetSceneAt(0).name",
       "ForestUntitled"},
      {"at out of range", "return SceneManager.GetSceneAt(2)", "nil"},
      {"fields",
       "local s = wolf.scene return s.name .. s.rootCount .. tostring(s.isLoaded) .. "
       "tostring(s:IsValid()) .. tostring(s.handle == "
       "SceneManager.GetSceneByName('Forest').handle)",
       "Forest1truetruetrue"},
      {"roots", "local r = wolf.scene:GetRootGameObjects() return #r .. r[1].name", "1Wolf"},
      {"equality", "return wolf.scene == SceneManager.GetSceneByName('Forest')", "true"},
      {"inequality", "return wolf.scene == SceneManager.GetActiveScene()", "false"},
      {"tostring", "return tostring(wolf.scene)", "Scene(Forest)"},
      {"by tag",
       "local t = SceneObject.FindGameObjectsWithTag('Enemy') "
       "return #t .. t[1].name .. t[2].name .. t[3].name",
       "3StoneWolfTail"},
      {"first by tag", "return SceneObject.FindWithTag('Enemy').name", "Stone"},
      {"no tag", "return #SceneObject.FindGameObjectsWithTag('Friend')", "0"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformSceneTest, SetActiveAndMoveReachTheEngineAndAnUnloadedSceneStaysSafe) {
  Exec(R"(
    forest = SceneManager.GetSceneByName('Forest')
    switched = SceneManager.SetActiveScene(forest)
    stone = SceneObject.Find('Stone')
    SceneManager.MoveGameObjectToScene(stone, forest)
  )");
  // Compares addresses, so it has to be the very scene the fixture created and not another one of
  // the same name.
  EXPECT_EQ(&engine().active_scene(), forest_);
  EXPECT_EQ(Eval("return switched"), "true");
  // Two roots now: Wolf from the fixture and the Stone just moved in.
  EXPECT_EQ(Eval("return stone.scene.name .. forest.rootCount"), "Forest2");
  EXPECT_EQ(Eval("return SceneManager.GetActiveScene() == forest"), "true");

  // The scene is unloaded while it is the active one and while Lua still holds a value for it.
  engine().UnloadScene(*forest_);
  // A stale scene value answers instead of raising: it keeps its name, reports no roots, and
  // SetActiveScene refuses it with false. This differs from scene objects and components, which
  // raise once destroyed.
  static constexpr Case kAfter[] = {
      {"invalid", "return tostring(forest:IsValid()) .. tostring(forest.isLoaded)", "falsefalse"},
      {"name kept", "return forest.name", "Forest"},
      {"no roots", "return #forest:GetRootGameObjects() .. forest.rootCount", "00"},
      {"tostring", "return tostring(forest)", "Scene(Forest, unloaded)"},
      {"refused", "return SceneManager.SetActiveScene(forest)", "false"},
      {"count", "return SceneManager.sceneCount", "1"},
  };
  ExpectCases(kAfter);
}

TEST_F(LuaPlatformSceneTest, PushSceneHandsTheHostsScenesToScripts) {
  // PushScene leaves one value on the Lua stack and lua_setglobal pops it, so each pair keeps the
  // stack balanced. A null scene is pushed as nil.
  PushScene(state(), engine(), forest_);
  lua_setglobal(state().get(), "pushed");
  PushScene(state(), engine(), nullptr);
  lua_setglobal(state().get(), "none");
  EXPECT_EQ(Eval("return pushed.name .. tostring(none)"), "Forestnil");
}

// Runs the scene component against real files in the test folder. Lua handlers turn each event
// into a short text in the global seen, so a test can check the events, their order and their user
// data with a single string.
class LuaPlatformSceneComponentTest : public PlatformTest {
 protected:
  LuaPlatformSceneComponentTest() {
    engine::SceneObject& framework = engine().CreateObject("Framework");
    framework.AddComponent<framework::EventComponent>();
    resources_ = &framework.AddComponent<framework::ResourceComponent>();
    // In Editor mode assets are looked up below m_EditorAssetRoot, so Assets/Scenes/Forest.scene
    // is the file written under tree a few lines down.
    resources_->m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    resources_->m_EditorAssetRoot = (folder_.path() / "tree").string();
    scenes_ = &framework.AddComponent<framework::SceneComponent>();
    // The file holds two root objects, Oak and then Eye. The tests rely on that count and on that
    // order, as they fetch the camera from root number 2.
    engine::WriteFileAtomic(folder_.path() / "tree" / "Assets/Scenes/Forest.scene",
                            R"({"name": "Forest", "objects": [{"name": "Oak"},
                                {"name": "Eye", "tag": "MainCamera",
                                 "components": [{"type": "Camera"}]}]})");
    SetGlobal("Scenes", scenes_);
    SetGlobal("Event", framework.GetComponent<framework::EventComponent>());
    // The helper ud prints 'data' only when the event carries the identical Lua value, not one
    // that looks the same. Its nil check matters in tests that never set data: without it,
    // rawequal(nil, nil) would report missing user data as 'data'.
    Exec(R"(
      forest = 'Assets/Scenes/Forest.scene'
      seen = {}
      function note(text) seen[#seen + 1] = text end
      function seenText() return table.concat(seen, ' ') end
      function ud(e) return (data ~= nil and rawequal(e.UserData, data)) and 'data'
                            or tostring(e.UserData) end
      Event:Subscribe(LoadSceneUpdateEventArgs.EventId, function(sender, e)
        note('progress=' .. e.Progress .. ',' .. ud(e))
      end)
      Event:Subscribe(LoadSceneSuccessEventArgs.EventId, function(sender, e)
        note('loaded=' .. Scenes:GetSceneName(e.SceneAssetName) .. ',' .. ud(e) .. ',' ..
             tostring(e.Duration >= 0) .. ',' .. tostring(rawequal(sender, Scenes)))
      end)
      Event:Subscribe(LoadSceneFailureEventArgs.EventId, function(sender, e)
        note('failed=' .. e.SceneAssetName .. ',' .. ud(e))
      end)
      Event:Subscribe(UnloadSceneSuccessEventArgs.EventId, function(sender, e)
        note('unloaded=' .. ud(e))
      end)
      Event:Subscribe(UnloadSceneFailureEventArgs.EventId, function(sender, e)
        note('unload failed=' .. e.SceneAssetName .. ',' .. ud(e))
      end)
    )");
  }
  // The pool is reached through a static call and so outlives a single test; emptying it here
  // keeps pooled objects from carrying over into the next one. This body runs before the base
  // fixture is torn down.
  ~LuaPlatformSceneComponentTest() override { framework::ReferencePool::ClearAll(); }

  // Runs frames until no resource load is pending and no scene is loading or unloading. A failed
  // ASSERT in here ends just this function, so after a timeout the calling test still goes on to
  // its own checks.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (resources_->pending_load_count() > 0 || !scenes_->GetLoadingSceneAssetNames().empty() ||
           !scenes_->GetUnloadingSceneAssetNames().empty()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the loads never finished";
      RunFrames(1);
      // Frames alone could spin through far faster than file work completes; the short sleep gives
      // it real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame after the lists are empty, so that events left over from the finishing step
    // are delivered before a test reads seen.
    RunFrames(1);
  }

  framework::ResourceComponent* resources_ = nullptr;
  framework::SceneComponent* scenes_ = nullptr;
};

TEST_F(LuaPlatformSceneComponentTest, LoadsCarryAnyLuaValueAndTheQueriesFollow) {
  // The second request arrives while the first is under way and is refused. The count of loading
  // scenes is taken in the same chunk, before a frame can move the load on.
  Exec(R"(
    data = {level = 3}
    Scenes:LoadScene(forest, data)
    Scenes:LoadScene(forest, 'again')
    loading = Scenes:SceneIsLoading(forest) and #Scenes:GetLoadingSceneAssetNames()
  )");
  Settle();
  EXPECT_EQ(Eval("return loading"), "1");
  // The refusal is reported first and carries its own 'again', while the running load keeps data.
  // The two trailing true values say that the duration is not negative and that the sender is the
  // same Lua value as Scenes.
  EXPECT_EQ(
      Eval("return seenText()"),
      "failed=Assets/Scenes/Forest.scene,again progress=1.0,data loaded=Forest,data,true,true");
  // Loading adds the scene and leaves Untitled active. GetSceneName gives an empty string for the
  // bare 'Forest', as that is not an asset path of the expected form; the brackets make the empty
  // result visible.
  static constexpr Case kLoaded[] = {
      {"loaded", "return tostring(Scenes:SceneIsLoaded(forest))", "true"},
      {"names", "return Scenes:GetLoadedSceneAssetNames()[1]", "Assets/Scenes/Forest.scene"},
      {"scene", "return Scenes:GetScene(forest).name .. Scenes:GetScene(forest).rootCount",
       "Forest2"},
      {"user data", "return rawequal(Scenes:GetSceneUserData(forest), data)", "true"},
      {"not loaded", "return Scenes:GetScene('Assets/Scenes/Town.scene')", "nil"},
      {"name rule", "return '[' .. Scenes:GetSceneName('Forest') .. ']'", "[]"},
      {"active kept", "return SceneManager.GetActiveScene().name", "Untitled"},
  };
  ExpectCases(kLoaded);

  // The main camera: set from a script, held by handle.
  Exec(R"(
    Scenes.MainCamera = Scenes:GetScene(forest):GetRootGameObjects()[2]:GetComponent('Camera')
    cameraName = Scenes.MainCamera.name
  )");
  EXPECT_EQ(Eval("return cameraName"), "Eye");
  EXPECT_NE(scenes_->MainCamera(), nullptr);

  // The log is reset so that only unload events are compared. Town was never loaded, so its unload
  // fails, with the plain number 5 as user data.
  Exec(R"(
    seen = {}
    Scenes:UnloadScene(forest, data)
    unloading = Scenes:SceneIsUnloading(forest)
    Scenes:UnloadScene('Assets/Scenes/Town.scene', 5)
  )");
  Settle();
  EXPECT_EQ(Eval("return seenText()"), "unload failed=Assets/Scenes/Town.scene,5 unloaded=data");
  EXPECT_EQ(Eval("return tostring(unloading) .. tostring(Scenes:SceneIsLoaded(forest))"),
            "truefalse");
  // Nothing clears MainCamera by hand. The camera went away with its scene, and both the script
  // and the engine side now see none.
  EXPECT_EQ(Eval("return Scenes.MainCamera"), "nil");
  EXPECT_EQ(scenes_->MainCamera(), nullptr);
}

TEST_F(LuaPlatformSceneComponentTest, APriorityOrdersNothingAndAMissingSceneFails) {
  // A number in second place is taken as the priority: the forest load with 2 reports nil as user
  // data, and 'p' has to come third. The higher priority of the first request does not show in the
  // results, which arrive in the order of the calls.
  Exec(R"(
    Scenes:LoadScene('Assets/Scenes/Gone.scene', 3, 'p')
    Scenes:LoadScene(forest, 2)
  )");
  Settle();
  EXPECT_EQ(Eval("return seenText()"),
            "failed=Assets/Scenes/Gone.scene,p progress=1.0,nil loaded=Forest,nil,true,true");
}

}  // namespace
}  // namespace hearth::lua::platform::testing

#pragma once
// Script-bound scenes through the real host: the start scene with the scene manager, scene files
// and the "Post_Forest" profile read from this folder's fixtures (Scene/scene/<name>.scene), the
// entity group "Monster" for raycast targets, and scene scripts put into the Lua host's store by
// the tests. Scripts record what happens with note(text); notes() returns the record joined by
// ",". A test may boot on a screen of its own size.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "framework/entity/entity_component.h"
#include "framework/scene/scene_component.h"
#include "host/app/asset_utility.h"
#include "host/scenes/scene_extension.h"
#include "host/scenes/scene_logic.h"
#include "host/script_test.h"
#include "host/timers/timer_component.h"

namespace hearth::testing {

class SceneTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    BootOn(1280, 720);
  }
  void TearDown() override {
    if (HasFailure() || getenv("HEARTH_TEST_LOG") != nullptr) {
      for (const LogLine& line : log_) {
        if (line.type != engine::LogType::Log) std::cerr << "log: " << line.message << "\n";
      }
    }
    ScriptTest::TearDown();
  }

  // The boot of HostFixture on a screen of the given size (replacing any earlier boot).
  void BootOn(int width, int height) {
    engine_.reset();
    log_.clear();
    ClientApp::ResetStatics();
    engine::EngineConfig config = BootConfig();
    config.application.screen_width = width;
    config.application.screen_height = height;
    StartEngine(config);
    InstallHost();
    engine::LoadScene(*engine_, kStartScene, "Assets/Game/Start.scene");
    engine_->RunFrame();
    ReadContentFrom(std::string(HEARTH_TEST_DIR) + "/fixtures");
    entities().AddEntityGroup("Monster", 60, 16, 60, 0);
    Exec(R"(
      recorded = {}
      function note(text) recorded[#recorded + 1] = tostring(text) end)");
  }

  framework::SceneComponent& scenes() { return *ClientApp::Component<framework::SceneComponent>(); }
  framework::EntityComponent& entities() {
    return *ClientApp::Component<framework::EntityComponent>();
  }
  TimerComponent& timers() { return *ClientApp::Component<TimerComponent>(); }

  void AddScript(const std::string& fn, const std::string& code) { AddGameScript(fn, code); }
  static std::string Path(const std::string& scene) { return AssetUtility::GetScenePath(scene); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // Runs frames until nothing is loading or unloading (scene files and assets are read on the
  // resource manager's thread), then one more so queued events reach their handlers.
  void Settle() {
    RunUntil(
        [this] {
          return scenes().GetLoadingSceneAssetNames().empty() &&
                 scenes().GetUnloadingSceneAssetNames().empty() &&
                 entities().GetAllLoadingEntityIds().empty();
        },
        "the loads to end");
    Frames();
  }

  // Loads the scene with a logic bound to `fn` through the scripts' front door, and settles.
  void LoadWithLogic(const std::string& scene, const std::string& fn,
                     const std::string& userData = "nil") {
    Exec("ClientApp.Scene:LoadSceneAddLogic('" + scene + "', SceneLuaData('" + fn + "', " +
         userData + "))");
    Settle();
  }
  void Unload(const std::string& scene, const std::string& userData = "nil") {
    Exec("ClientApp.Scene:SafeUnloadScene('" + scene + "', " + userData + ")");
    Settle();
  }

  engine::Scene* Scene(const std::string& name) { return engine_->GetSceneByName(name); }
  // The logic on the scene's "[SceneLogic]" root, or null.
  SceneLogic* Logic(const std::string& scene) {
    engine::Scene* s = Scene(scene);
    if (s == nullptr) return nullptr;
    for (engine::SceneObject* root : s->GetRootGameObjects()) {
      if (root->name() != SceneLogic::kObjectName) continue;
      if (auto* logic = root->GetComponent<SceneLogic>()) return logic;
    }
    return nullptr;
  }
  // Runs `code` in the scene script's environment (its self).
  template <class R>
  R EvalInScene(const std::string& scene, const std::string& code) {
    SceneLogic* logic = Logic(scene);
    if (logic == nullptr) throw std::runtime_error("scene " + scene + " has no logic");
    return L().Run<R>(code, "=scene", &logic->environment().table());
  }

  std::string notes() { return Eval<std::string>("return table.concat(recorded, ',')"); }
  void ClearNotes() { Exec("recorded = {}"); }
};

}  // namespace hearth::testing

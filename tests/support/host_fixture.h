#pragma once
// Boots the engine, the framework and the host components the way the start scene does, for
// tests of host code: a real engine with a deterministic clock and captured log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene_loader.h"
#include "framework/core/procedure_component.h"
#include "framework/resource/resource_component.h"
#include "host/app/client_app.h"
#include "host/host.h"
#include "host/startup/procedure_types.h"
#include "support/test_engine.h"

namespace hearth::testing {

struct LogLine {
  std::string message;
  std::string stack_trace;
  engine::LogType type;
};

class HostFixture : public ::testing::Test {
 protected:
  // The start scene's components; procedures stay off unless a test names an entrance.
  static constexpr const char* kStartScene = R"({
    "name": "Start",
    "objects": [
      {"name": "Framework", "children": [
        {"name": "Base", "components": [{"type": "BaseComponent"}]},
        {"name": "Debugger", "components": [{"type": "DebuggerComponent"}]},
        {"name": "Download", "components": [{"type": "DownloadComponent"}]},
        {"name": "Entity", "components": [{"type": "EntityComponent"}]},
        {"name": "Event", "components": [{"type": "EventComponent"}]},
        {"name": "Localization", "components": [{"type": "LocalizationComponent"}]},
        {"name": "Network", "components": [{"type": "NetworkComponent"}]},
        {"name": "Procedure", "components": [{"type": "ProcedureComponent"}]},
        {"name": "Setting", "components": [{"type": "SettingComponent"}]},
        {"name": "UI", "components": [{"type": "UIComponent"}]},
        {"name": "Resource", "components": [{"type": "ResourceComponent"}]},
        {"name": "Scene", "components": [{"type": "SceneComponent"}]},
        {"name": "WebRequest", "components": [{"type": "WebRequestComponent"}]},
        {"name": "Sound", "components": [{"type": "SoundComponent", "m_SoundGroups": ["Effects:2"]}]}
      ]},
      {"name": "Customs", "children": [
        {"name": "Lua", "components": [{"type": "LuaComponent"}]},
        {"name": "Timer", "components": [{"type": "TimerComponent"}]},
        {"name": "UINative", "components": [{"type": "UINativeComponent"}]},
        {"name": "UIPackage", "components": [{"type": "UIPackageManager"}]},
        {"name": "UIStage", "components": [{"type": "UIStage"}]},
        {"name": "EmitManager", "components": [{"type": "EmitManager"}]},
        {"name": "PreLoad", "components": [{"type": "PreLoadComponent"}]},
        {"name": "CustomResource", "components": [{"type": "CustomResourceComponent"}]},
        {"name": "QualitySetting", "components": [{"type": "QualitySettingComponent"}]},
        {"name": "SDK", "components": [{"type": "SDKComponent"}]},
        {"name": "WebRequestEventRegister", "components": [{"type": "WebRequestEventRegister"}]}
      ]},
      {"name": "ClientApp", "components": [{"type": "ClientApp"}]}
    ]
  })";

  void SetUp() override { ClientApp::ResetStatics(); }
  void TearDown() override {
    engine_.reset();
    ClientApp::ResetStatics();
  }

  // The steps of a boot, for fixtures that boot with their own settings or scene: the engine's
  // configuration (headless, in the test's folder), the engine on a fixed step, then the host's
  // component and procedure types with the log captured into log_.
  engine::EngineConfig BootConfig() const {
    engine::EngineConfig config = TestConfig(dir_.path());
    config.application.batch_mode = true;
    return config;
  }
  engine::Engine& StartEngine(const engine::EngineConfig& config, double frame_time = 0.02) {
    engine_ = MakeEngine(config, frame_time);
    return *engine_;
  }
  void InstallHost() {
    RegisterHost(engine_->factories());
    RegisterProcedureTypes(framework::Procedures(*engine_));
    engine_->log().AddCallback(
        [this](const std::string& m, const std::string& s, engine::LogType t) {
          log_.push_back({m, s, t});
        });
  }

  // Loads the start scene; with an entrance, the procedure manager starts there.
  engine::Engine& Boot(double frame_time = 0.02, const std::string& entrance = {},
                       std::vector<std::string> procedures = {}) {
    StartEngine(BootConfig(), frame_time);
    InstallHost();
    engine::LoadScene(*engine_, kStartScene, "Assets/Game/Start.scene");
    if (!entrance.empty()) {
      auto* p = framework::GetComponent<framework::ProcedureComponent>(*engine_);
      p->m_EntranceProcedureTypeName = entrance;
      p->m_AvailableProcedureTypeNames =
          procedures.empty() ? std::vector<std::string>{entrance} : std::move(procedures);
    }
    engine_->RunFrame();  // every component has started; the registry is filled
    return *engine_;
  }

  // After Boot: the resource manager reads plain files below `tree` (editor mode), the way the
  // editor entrance runs a game from its source tree.
  void ReadContentFrom(const std::filesystem::path& tree) {
    auto* resources = framework::GetComponent<framework::ResourceComponent>(*engine_);
    resources->m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    resources->m_EditorAssetRoot = tree.string();
  }

  bool Logged(const std::string& fragment) const {
    for (const auto& l : log_) {
      if (l.message.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  // Runs frames until `done` holds; a failure (never a hang) when the patience runs out or the
  // application stops first.
  static constexpr auto kPatience = std::chrono::seconds(30);
  bool RunUntil(const std::function<bool()>& done, const std::string& what = "the awaited state") {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || !engine_->running()) {
        ADD_FAILURE() << "never came: " << what << "\n" << LogText();
        return false;
      }
      engine_->RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::string LogText() const {
    std::string text;
    for (const auto& l : log_) text += "  " + l.message + "\n";
    return text;
  }

  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<LogLine> log_;
};

}  // namespace hearth::testing

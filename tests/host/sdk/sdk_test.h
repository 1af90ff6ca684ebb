#pragma once
// SDK bridge tests through the real host: the start scene booted on a chosen platform, with the
// scene object "SDK" set as a test needs and the simulated native SDK installed before it wakes,
// and helpers that run frames, deliver answers by name and record script globals.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene_loader.h"
#include "framework/core/procedure_component.h"
#include "framework/resource/crypt_utility.h"
#include "host/host.h"
#include "host/script_test.h"
#include "host/sdk/sdk_component.h"
#include "host/startup/procedure_types.h"
#include "native/simulated_native_sdk.h"

namespace hearth::testing {

struct SdkSetup {
  engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
  bool open = true;
  bool obb = false;
  // The simulated SDK's script as JSON; empty: the built-in one answering after `frames`.
  std::string script{};
  int frames = 1;
  bool install_native = true;
};

class SdkTest : public ScriptTest {
 protected:
  static constexpr const char* kPlainSdkEntry = R"({"type": "SDKComponent"})";

  void SetUp() override {
    ScriptTest::SetUp();
    SDKComponent::ResetStatics();
    CryptUtility::Reset();
  }
  void TearDown() override {
    ScriptTest::TearDown();
    SDKComponent::ResetStatics();
    CryptUtility::Reset();
  }

  // Boots the start scene as HostFixture::Boot does, on `setup.platform` and with the SDK's
  // settings and native side from `setup`.
  engine::Engine& BootSdk(const SdkSetup& setup = {}) {
    engine::EngineConfig config = BootConfig();
    config.application.platform = setup.platform;
    StartEngine(config);
    InstallHost();
    native::SimulatedSdkScript script =
        setup.script.empty() ? native::SimulatedSdkScript::Default({}, setup.frames)
                             : native::SimulatedSdkScript::Parse(setup.script, "test.json");
    native_ = std::make_shared<native::SimulatedNativeSdk>(*engine_, std::move(script));
    if (setup.install_native) native::InstallNativeSdk(*engine_, native_);
    engine::LoadScene(*engine_, SceneWith(setup), "Assets/Game/Start.scene");
    engine_->RunFrame();
    return *engine_;
  }

  SDKComponent& sdk() { return *ClientApp::Get<SDKComponent>(); }
  native::SimulatedNativeSdk& native() { return *native_; }

  // Delivers an answer as the native side does: a named message to the scene object "SDK".
  void Answer(const std::string& method, const std::string& text) {
    ASSERT_TRUE(engine_->SendMessageTo("SDK", method, text)) << method;
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) engine_->RunFrame();
  }

  // Script globals named in `globals` that append "<name>#<argument count>:<arguments>" to the
  // Lua table `calls`.
  void RecordGlobals(const std::vector<std::string>& globals) {
    Exec(R"(
      calls = {}
      function record(name)
        _G[name] = function(...)
          local parts = {}
          for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
          calls[#calls + 1] = name .. '#' .. select('#', ...) .. ':' .. table.concat(parts, '|')
        end
      end)");
    for (const std::string& g : globals) Exec("record('" + g + "')");
  }
  std::string Calls() { return Eval<std::string>("return table.concat(calls, ';')"); }

  // Whether a line at `type` equals `message`.
  bool LoggedExactly(const std::string& message, engine::LogType type) const {
    for (const auto& l : log_) {
      if (l.type == type && l.message == message) return true;
    }
    return false;
  }
  std::vector<std::string> NativeCalls() const {
    std::vector<std::string> names;
    for (const auto& call : native_->calls()) names.push_back(call.method);
    return names;
  }

 private:
  static std::string SceneWith(const SdkSetup& setup) {
    std::string scene = kStartScene;
    const std::string entry = std::string(R"({"type": "SDKComponent", "m_IsOpenSDK": )") +
                              (setup.open ? "true" : "false") + R"(, "m_IsObbMode": )" +
                              (setup.obb ? "true" : "false") + "}";
    const std::size_t at = scene.find(kPlainSdkEntry);
    if (at == std::string::npos) throw std::logic_error("the start scene has no SDKComponent");
    return scene.replace(at, std::string_view(kPlainSdkEntry).size(), entry);
  }

  std::shared_ptr<native::SimulatedNativeSdk> native_;
};

}  // namespace hearth::testing

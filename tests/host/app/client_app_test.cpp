/*
 * Checks ClientApp and its static state from C++, without scripts. The registry tests load a small
 * start scene, run one frame so that ClientApp fills its entries, and then read them, destroy a
 * component or quit. The resolution tests need no engine and pass a bare Screen to
 * setDesignContentScale. The brightness tests give the engine a simulated Android bridge and
 * compare its value with the one ClientApp captured. Fields and registry are static, so the
 * fixture resets them around each test.
 */
#include "host/app/client_app.h"

#include <gtest/gtest.h>

#include "engine/android_bridge.h"
#include "engine/scene_loader.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_component.h"
#include "framework/core/setting_component.h"
#include "framework/net/network_component.h"
#include "host/host.h"
#include "host/scenes/scene_extension.h"
#include "host/timers/timer_component.h"
#include "support/test_engine.h"

namespace hearth {
namespace {

class ClientAppTest : public ::testing::Test {
 protected:
  void SetUp() override { ClientApp::ResetStatics(); }
  void TearDown() override { ClientApp::ResetStatics(); }

  // Registers the host's component factories before handing the engine out, because loading the
  // start scene creates components by type name, ClientApp and TimerComponent among them.
  std::unique_ptr<engine::Engine> MakeEngine(
      engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer) {
    engine::EngineConfig config;
    config.application.platform = platform;
    auto e = testing::MakeTestEngine(dir_.path(), 0.02, config);
    RegisterHost(e->factories());
    return e;
  }
  // A fixture member outlives the engines that tests hold in local variables, so the folder is
  // still there while an engine shuts down.
  testing::TempDir dir_;
};

struct ScreenCase {
  int width, height;
  // Zero means that no script has set the value.
  int preset_width, preset_height;  // scaleWidth/scaleHeight set by scripts before start
  int expected_width, expected_height;
  bool expect_request;
};

// Without presets the design starts at 1920x1080 and follows the screen's aspect. For 3200x1440
// the aspect is 2.22, so the width becomes 1080 * 2.22 = 2400, parity flips it to 2401, and
// 2401x1080 is requested. For 1920x1200 the height grows to 1200, which equals the screen, so
// nothing is requested and both fields stay 0.
TEST_F(ClientAppTest, DesignContentScaleForEveryKindOfScreen) {
  const ScreenCase cases[] = {
      {1280, 720, 0, 0, 0, 0, false},        // design equals the screen
      {2400, 1080, 0, 0, 0, 0, false},       // wider: design widens to the screen
      {2560, 1440, 0, 0, 1921, 1080, true},  // larger, same aspect: parity flips 1920 up
      {3200, 1440, 0, 0, 2401, 1080, true},  // wider and larger
      {1080, 2400, 0, 0, 0, 0, false},       // portrait: design taller than the screen
      {800, 600, 0, 0, 0, 0, false},         // smaller than the design
      {3840, 2160, 0, 0, 1921, 1080, true},
      {1920, 1200, 0, 0, 0, 0, false},           // narrower: dh = floor(1920 / 1.6) = 1200
      {2560, 1440, 1601, 900, 1600, 900, true},  // preset odd width goes down by one
      {2560, 1440, 1600, 900, 1601, 900, true},  // preset even width goes up by one
      {2560, 1440, 0, 900, 0, 900, false},       // height without width: nothing at all
  };
  for (const auto& c : cases) {
    // Both fields are set in every round, zeros included, so the result of one case cannot act as
    // the preset of the next.
    ClientApp::scaleWidth = c.preset_width;
    ClientApp::scaleHeight = c.preset_height;
    engine::Screen screen(c.width, c.height);
    ClientApp::setDesignContentScale(screen);
    const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(ClientApp::scaleWidth, c.expected_width) << label;
    EXPECT_EQ(ClientApp::scaleHeight, c.expected_height) << label;
    // Fatal, because the checks below read the first request and there has to be one.
    ASSERT_EQ(screen.resolution_requests().size(), c.expect_request ? 1u : 0u) << label;
    if (c.expect_request) {
      EXPECT_EQ(screen.resolution_requests()[0].width, c.expected_width) << label;
      EXPECT_EQ(screen.resolution_requests()[0].height, c.expected_height) << label;
      EXPECT_TRUE(screen.fullScreen());
    }
  }
}

// A height of 0 leaves the screen without a usable aspect ratio. The call has to return without a
// request and without leaving a positive width that later code would take for a real resolution.
TEST_F(ClientAppTest, ADegenerateScreenRequestsNothing) {
  engine::Screen zero_height(1280, 0);
  ClientApp::setDesignContentScale(zero_height);
  EXPECT_TRUE(zero_height.resolution_requests().empty());
  EXPECT_LE(ClientApp::scaleWidth, 0);
}

// Timer and ClientApp stand outside the Framework object, so filling the registry cannot depend on
// a shared parent. The scene has no setting or network component, and the test of missing entries
// relies on that.
constexpr const char* kStartScene = R"({
  "name": "Start",
  "objects": [
    {"name": "Framework", "children": [
      {"name": "Base", "components": [{"type": "BaseComponent"}]},
      {"name": "Event", "components": [{"type": "EventComponent"}]},
      {"name": "Procedure", "components": [{"type": "ProcedureComponent"}]}
    ]},
    {"name": "Timer", "components": [{"type": "TimerComponent"}]},
    {"name": "ClientApp", "components": [{"type": "ClientApp"}]}
  ]
})";

TEST_F(ClientAppTest, StartFillsTheRegistryInOrderAndLeavesMissingEntriesNone) {
  auto engine = MakeEngine();
  engine::LoadScene(*engine, kStartScene, "Assets/Game/Start.scene");
  // Loading alone is not enough: the tests read the registry after one frame, when the components
  // have started.
  engine->RunFrame();
  // The exact list checks both the order and that entries without a component are left out.
  EXPECT_EQ(ClientApp::FilledEntries(),
            (std::vector<std::string>{"Base", "Event", "Procedure", "Timer"}));
  // The entry has to be the same instance that the framework's own lookup finds, not merely one of
  // the right type.
  EXPECT_EQ(ClientApp::Get<framework::BaseComponent>(),
            framework::GetComponent<framework::BaseComponent>(*engine));
  EXPECT_EQ(ClientApp::Get<TimerComponent>(), framework::GetComponent<TimerComponent>(*engine));
  EXPECT_TRUE(ClientApp::Component<framework::SettingComponent>().IsNull());
  EXPECT_TRUE(ClientApp::Component<framework::NetworkComponent>().IsNull());
  EXPECT_EQ(ClientApp::runPlatform, "LinuxPlayer");
  // The active scene path is the one given to LoadScene, not the "name" inside the JSON.
  EXPECT_EQ(SceneExtension::ActiveScenePath, "Assets/Game/Start.scene");
}

TEST_F(ClientAppTest, RegistryEntriesTurnNoneWhenTheirComponentsAreDestroyed) {
  auto engine = MakeEngine();
  engine::LoadScene(*engine, kStartScene, "Assets/Game/Start.scene");
  engine->RunFrame();
  // Destroys the whole object that carries the timer. Nothing clears the entry by hand, so the
  // registry has to notice that its component is gone.
  engine->Destroy(ClientApp::Component<TimerComponent>()->scene_object(), true);
  EXPECT_TRUE(ClientApp::Component<TimerComponent>().IsNull());
}

TEST_F(ClientAppTest, QuitEndsTheRunAtTheEndOfTheFrame) {
  auto engine = MakeEngine();
  engine::LoadScene(*engine, kStartScene, "Assets/Game/Start.scene");
  engine->RunFrame();
  ClientApp::Quit();
  // Quit only asks for the end: the engine still counts as running until the next frame has
  // finished and returned false.
  EXPECT_TRUE(engine->running());
  EXPECT_FALSE(engine->RunFrame());
  EXPECT_FALSE(engine->running());
  EXPECT_EQ(engine->application().exit_code(), 0);
}

// No scene is loaded, so the registry has no Base entry to pass the request to. The call has to be
// harmless, and the engine keeps running.
TEST_F(ClientAppTest, QuitWithoutABaseComponentDoesNothing) {
  auto engine = MakeEngine();
  ClientApp::Quit();
  EXPECT_TRUE(engine->RunFrame());
}

TEST_F(ClientAppTest, BrightnessCapturesTheSystemValueOnlyOnTheFirstChange) {
  auto engine = MakeEngine(engine::RuntimePlatform::Android);
  auto bridge = std::make_unique<engine::SimulatedAndroidBridge>(0.3f);
  engine::SimulatedAndroidBridge* android = bridge.get();
  engine->set_android(std::move(bridge));
  auto& app = engine->CreateObject("ClientApp").AddComponent<ClientApp>();
  EXPECT_FLOAT_EQ(app.SystemScreenBrightness(), ClientApp::kBrightnessNotCaptured);

  app.SetApplicationBrightnessTo(0.8f);
  android->WaitIdle();
  // The system value has to be read before 0.8 is written over it; in the other order 0.8 would be
  // captured.
  EXPECT_FLOAT_EQ(app.SystemScreenBrightness(), 0.3f);
  EXPECT_FLOAT_EQ(android->brightness(), 0.8f);

  app.SetApplicationBrightnessTo(0.5f);
  android->WaitIdle();
  // The second change reaches the device but leaves the captured value alone, so the user's own
  // brightness of 0.3 is not lost.
  EXPECT_FLOAT_EQ(app.SystemScreenBrightness(), 0.3f);
  EXPECT_FLOAT_EQ(android->brightness(), 0.5f);
}

// A working bridge is installed here too, so the platform alone decides that nothing happens: the
// device stays at 0.3 and no value is captured.
TEST_F(ClientAppTest, BrightnessIsANoOpOffAndroid) {
  auto engine = MakeEngine(engine::RuntimePlatform::IPhonePlayer);
  auto bridge = std::make_unique<engine::SimulatedAndroidBridge>(0.3f);
  engine::SimulatedAndroidBridge* android = bridge.get();
  engine->set_android(std::move(bridge));
  auto& app = engine->CreateObject("ClientApp").AddComponent<ClientApp>();
  app.SetApplicationBrightnessTo(0.9f);
  android->WaitIdle();
  EXPECT_FLOAT_EQ(android->brightness(), 0.3f);
  EXPECT_FLOAT_EQ(app.SystemScreenBrightness(), ClientApp::kBrightnessNotCaptured);
}

}  // namespace
}  // namespace hearth

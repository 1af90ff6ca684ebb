// ClientApp as the scripts see it: class-level fields, the registry, resolution, quit and
// brightness, all driven from Lua through the host's own state.
#include <gtest/gtest.h>

#include "engine/android_bridge.h"
#include "framework/core/event_component.h"
#include "framework/localization/localization_component.h"
#include "host/app/client_app.h"
#include "host/host.h"
#include "host/luahost/lua_component.h"
#include "host/script_test.h"
#include "host/timers/timer_component.h"

namespace hearth {
namespace {

// Adds no set-up of its own: each test boots when it needs to, because one boots once per case and
// another builds its own engine.
class ClientAppLuaTest : public testing::ScriptTest {};

TEST_F(ClientAppLuaTest, ClassFieldsAreReadAndWrittenFromLua) {
  Boot();
  // Written in Lua and read back from the C++ statics; the runPlatform check below goes the other
  // way.
  Exec("ClientApp.scaleWidth = 7; ClientApp.scaleHeight = 9; ClientApp.Version = '1_4_2'");
  EXPECT_EQ(ClientApp::scaleWidth, 7);
  EXPECT_EQ(ClientApp::scaleHeight, 9);
  EXPECT_EQ(ClientApp::Version, "1_4_2");
  ClientApp::runPlatform = "Android";
  EXPECT_EQ(Eval<std::string>("return ClientApp.runPlatform"), "Android");

  // LoadingModel holds a scene object for the scripts and reports a destroyed one as nil.
  engine::SceneObject& model = engine_->CreateObject("Model");
  L().SetGlobal("model", &model);
  Exec("ClientApp.LoadingModel = model");
  EXPECT_EQ(ClientApp::LoadingModel.Get(), &model);
  // rawequal skips any __eq metamethod, so the script has to get back the very same Lua value it
  // stored, not a second wrapper of the object.
  EXPECT_TRUE(Eval<bool>("return rawequal(ClientApp.LoadingModel, model)"));
  engine_->Destroy(model, true);
  // No frame runs after Destroy, so the field has to turn nil at once, although no one assigned
  // nil to it.
  EXPECT_TRUE(Eval<bool>("return ClientApp.LoadingModel == nil"));
}

TEST_F(ClientAppLuaTest, RegistryEntriesAreTheStartSceneComponents) {
  Boot();
  EXPECT_TRUE(Eval<bool>("return ClientApp.Lua.m_UnloadUnusedAssetsInterval == 60"));
  EXPECT_TRUE(Eval<bool>("return ClientApp.Timer.tiemrCount == 0"));
  // Reading an entry twice has to give one identical Lua value, so scripts can compare entries or
  // use them as table keys.
  EXPECT_TRUE(Eval<bool>("return rawequal(ClientApp.Timer, ClientApp.Timer)"));
  for (const char* present :
       {"Base", "Debugger", "Entity", "Event", "Localization", "Procedure", "Scene", "Setting",
        "UI", "Lua", "UINative", "Timer", "UIPackage", "PreLoad", "SDK"}) {
    EXPECT_FALSE(Eval<bool>(std::string("return ClientApp.") + present + " == nil")) << present;
  }
  // The scene manager's entry has its own type.
  EXPECT_EQ(Eval<std::string>("return ClientApp.Scene:GetSceneName("
                              "'Assets/Game/BuildResources/Scene/scene/Forest.scene')"),
            "Forest");
  EXPECT_FALSE(Eval<bool>("return ClientApp.Scene:SceneIsLoaded('Assets/x.scene')"));
  // The start scene of the fixture lacks these: their entries are nil.
  for (const char* absent : {"DataNode", "ObjectPool"}) {
    EXPECT_TRUE(Eval<bool>(std::string("return ClientApp.") + absent + " == nil")) << absent;
  }
  // A typed entry holds its own type only: another component reads as nil, and a script cannot
  // store one.
  ClientApp::SetEntry("Debugger",
                      ClientApp::Other(ClientApp::Get<framework::LocalizationComponent>()));
  EXPECT_TRUE(Eval<bool>("return ClientApp.Debugger == nil"));
  // The refused assignment raises an error that names the expected type, so the entry cannot be
  // filled with a component of another kind.
  EXPECT_NE(ErrorOf("ClientApp.Debugger = ClientApp.Event").find("DebuggerComponent expected"),
            std::string::npos);
  // Entries are writable.
  Exec("ClientApp.Debugger = nil; ClientApp.Timer = nil");
  // The nil written by the script has to reach the C++ registry, whether it is asked by name or by
  // component type.
  EXPECT_TRUE(ClientApp::EntryNamed("Debugger").IsNull());
  EXPECT_TRUE(ClientApp::Component<TimerComponent>().IsNull());
}

TEST_F(ClientAppLuaTest, TheRegistryIsDocumentedInItsFillOrder) {
  Boot();
  const std::string docs = L().Describe();
  // Each entry has to stand further on in the text than the one before it, which checks the order
  // without fixing the text between them.
  std::size_t previous = 0;
  for (const char* entry :
       {"Base",     "DataNode",      "DataTable",    "Debugger",  "Download",   "Entity",
        "Event",    "Fsm",           "Localization", "Network",   "ObjectPool", "Procedure",
        "Resource", "Scene",         "Setting",      "Sound",     "UI",         "WebRequest",
        "Lua",      "UINative",      "Timer",        "UIPackage", "PreLoad",    "QualitySetting",
        "SDK",      "CustomResource"}) {
    // The colon ends the name, so the search for UI cannot stop at UINative or UIPackage.
    const std::size_t at = docs.find(std::string("`ClientApp.") + entry + ":");
    // Fatal, because a missing entry yields the largest possible position, and every later entry
    // would then fail the order check too.
    ASSERT_NE(at, std::string::npos) << entry;
    EXPECT_GT(at, previous) << entry;
    previous = at;
  }
}

TEST_F(ClientAppLuaTest, SetDesignContentScaleWorksOnTheEnginesScreen) {
  // The preset is Lua code run in the same chunk as the call. An even preset width goes up by one,
  // 2000 to 2001, and an odd one down by one, 1601 to 1600; a height without a width changes
  // nothing.
  struct Case {
    const char* preset;  // run before the call
    int width, height;   // afterwards
    bool request;
  };
  const Case cases[] = {
      {"", 0, 0, false},  // the 1280x720 screen keeps its resolution
      {"ClientApp.scaleWidth = 2000 ClientApp.scaleHeight = 1000", 2001, 1000, true},
      {"ClientApp.scaleWidth = 1601 ClientApp.scaleHeight = 900", 1600, 900, true},
      {"ClientApp.scaleHeight = 900", 0, 900, false},
  };
  // Each case gets a fresh host. The last one expects a width of 0 right after a case that ended
  // with 1600, so it holds only if the static fields are reset between rounds.
  for (const Case& c : cases) {
    Boot();
    // Requests are compared as a difference, so any made while booting do not count.
    const std::size_t requests = engine_->screen().resolution_requests().size();
    Exec(std::string(c.preset) + "\nClientApp.setDesignContentScale()");
    EXPECT_EQ(ClientApp::scaleWidth, c.width) << c.preset;
    EXPECT_EQ(ClientApp::scaleHeight, c.height) << c.preset;
    ASSERT_EQ(engine_->screen().resolution_requests().size(), requests + (c.request ? 1 : 0));
    if (c.request) {
      EXPECT_EQ(engine_->screen().width(), c.width);
      EXPECT_EQ(engine_->screen().height(), c.height);
    }
    // The test framework calls TearDown once more after the body, so it has to bear running twice
    // in a row.
    TearDown();
  }
}

TEST_F(ClientAppLuaTest, QuitFromAScriptEndsTheRunWithExitCodeZero) {
  Boot();
  Exec("ClientApp.Quit()");
  // The frame that handles the quit reports false, which tells the caller's loop to stop.
  EXPECT_FALSE(engine_->RunFrame());
  EXPECT_TRUE(engine_->application().quit_requested());
  EXPECT_EQ(engine_->application().exit_code(), 0);
}

// Builds its own engine instead of calling Boot, since it needs the Android platform and a bridge
// that starts at a known brightness of 0.3.
TEST_F(ClientAppLuaTest, BrightnessFromLuaCapturesTheSystemValueOnce) {
  engine::EngineConfig config;
  config.application.platform = engine::RuntimePlatform::Android;
  auto engine = testing::MakeTestEngine(dir_.path(), 0.02, config);
  auto bridge = std::make_unique<engine::SimulatedAndroidBridge>(0.3f);
  // The engine takes ownership of the bridge below. This plain pointer stays usable for as long as
  // the engine lives.
  engine::SimulatedAndroidBridge* android = bridge.get();
  engine->set_android(std::move(bridge));
  RegisterHost(engine->factories());
  auto& app = engine->CreateObject("ClientApp").AddComponent<ClientApp>();
  auto& host = engine->CreateObject("Lua").AddComponent<LuaComponent>();
  lua::State& state = *host.Env();
  state.SetGlobal("app", &app);

  // The value before any change is -0.1, which no real brightness between 0 and 1 can equal.
  EXPECT_FLOAT_EQ(state.Run<float>("return app.SystemScreenBrightness", "=t"), -0.1f);
  state.Run<void>("app:SetApplicationBrightnessTo(0.8)", "=t");
  // Brightness changes may still be under way when the call returns, so the test waits before it
  // goes on.
  android->WaitIdle();
  state.Run<void>("app:SetApplicationBrightnessTo(0.5)", "=t");
  android->WaitIdle();
  // Still the 0.3 from before the first change. Capturing again on the second call would have
  // given 0.8.
  EXPECT_FLOAT_EQ(state.Run<float>("return app.SystemScreenBrightness", "=t"), 0.3f);
  EXPECT_FLOAT_EQ(android->brightness(), 0.5f);
  // The chunk name "=t" makes Lua show the source as plain t, hence the "t:1:" at the start of the
  // message.
  EXPECT_EQ(
      state.Run<std::string>(
          "local ok, e = pcall(function() app.SystemScreenBrightness = 1 end) return e", "=t"),
      "t:1: cannot set read-only property 'SystemScreenBrightness' of ClientApp");
}

}  // namespace
}  // namespace hearth

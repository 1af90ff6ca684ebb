/*
 * Exercises the script component from C++: scripts go into a store under a module key, installed
 * loaders serve require from it, and StartLua runs a module. Log lines, focus, pause and quit are
 * passed on to global Lua functions where those exist, and script events wait for the next frame
 * before their handlers run. The tests share one Lua state between C++ and script, so most of them
 * define globals in a chunk, act through the component and read the globals back. Each test has to
 * boot first, because the fixture's helpers look the component up in the running client.
 */
#include "host/luahost/lua_component.h"

#include <gtest/gtest.h>

#include "lua/error.h"
#include "support/host_fixture.h"

namespace hearth {
namespace {

using Handler = LuaComponent::ScriptHandler;

class LuaComponentTest : public testing::HostFixture {
 protected:
  // Looked up anew on each call and dereferenced, so it is valid only after Boot and until the
  // component is destroyed.
  LuaComponent& Lua() { return *ClientApp::Component<LuaComponent>(); }
  lua::State& L() { return *Lua().Env(); }
  void Run(const std::string& code) { L().Run<void>(code, "=test"); }
  template <class T>
  T Global(const std::string& name) {
    return L().GetGlobal<T>(name);
  }
  // Makes a new handler from the global each time. Unsubscribing with such a handler works because
  // handlers are matched by their Lua function and not by the C++ object.
  Handler HandlerNamed(const std::string& name) { return Global<Handler>(name); }
};

TEST_F(LuaComponentTest, ScriptKeysFollowTheModulePathRules) {
  Boot();
  // The directory decides which store a script goes to, and the rest of the path without its
  // extension becomes the key a.b.c in both.
  Lua().AddScripts("Assets/Game/BuildResources/Lua/a/b/c.bytes", engine::ToBytes("game"));
  Lua().AddScripts("Assets/Game/BuildResources/LaunchLua/a/b/c.bytes", engine::ToBytes("launch"));
  ASSERT_NE(Lua().GetScripts("a.b.c"), nullptr);
  EXPECT_EQ(engine::ToString(*Lua().GetScripts("a.b.c")), "game");
  EXPECT_EQ(engine::ToString(*Lua().GetLaunchScripts("a.b.c")), "launch");
  EXPECT_EQ(Lua().GetScripts("a.b.d"), nullptr);
  // This compares pointers, so slashes and dots must lead to the same stored entry and not merely
  // to equal bytes.
  EXPECT_EQ(Lua().GetScripts("a/b/c"), Lua().GetScripts("a.b.c"));

  // Adding under an existing key replaces the bytes.
  Lua().AddScripts("Assets/Game/BuildResources/Lua/a/b/c.bytes", engine::ToBytes("second"));
  EXPECT_EQ(engine::ToString(*Lua().GetScripts("a.b.c")), "second");
}

TEST_F(LuaComponentTest, LoadersServeRequireFromTheStoreBeforeTheFileSearchers) {
  Boot();
  Lua().AddScripts("Assets/Game/BuildResources/Lua/ui/login/Main.bytes",
                   engine::ToBytes("return {name = 'game'}"));
  Lua().AddScripts("Assets/Game/BuildResources/LaunchLua/boot.bytes",
                   engine::ToBytes("return {name = 'launch'}"));
  Lua().InitLua();
  Lua().InitLaunchLua();
  Run("game = require('ui.login.Main').name; launch = require('boot').name");
  EXPECT_EQ(Global<std::string>("game"), "game");
  EXPECT_EQ(Global<std::string>("launch"), "launch");
  // Each loader logs its own line, which tells which of the two served the module.
  EXPECT_TRUE(Logged("fn: ui.login.Main"));
  EXPECT_TRUE(Logged("LaunchLoader.fn: boot"));
}

// The module belongs to the state's script interface from its creation, so the reference, written
// from a component that never starts, shows it as well.
TEST_F(LuaComponentTest, EveryStateServesAndDocumentsTheRapidJsonModule) {
  Boot();
  // The null inside the object has to survive as a value, since a Lua nil would drop the key, and
  // the empty array must not come back as an object.
  Run(R"(local json = require("rapidjson")
         text = json.encode(json.decode('[1, {"a": null}, []]')))");
  EXPECT_EQ(Global<std::string>("text"), R"([1,{"a":null},[]])");

  // No frame runs after the component is added, so its state must already exist without Start.
  auto& fresh = engine_->CreateObject("Fresh").AddComponent<LuaComponent>();
  ASSERT_NE(fresh.Env(), nullptr);
  const std::string docs = fresh.Env()->Describe();
  EXPECT_NE(docs.find("## `rapidjson` (module)"), std::string::npos);
  EXPECT_NE(docs.find("- `rapidjson.decode(text: string) → any`"), std::string::npos);
  EXPECT_EQ(fresh.Env()->Run<std::string>("return type(require('rapidjson').null)", "=test"),
            "userdata");
}

TEST_F(LuaComponentTest, StartLuaRequiresMainAndPropagatesErrors) {
  Boot();
  Lua().InitLua();
  EXPECT_THROW(Lua().StartLua("main"), lua::Error);  // not in the store

  Lua().AddScripts("Assets/Game/BuildResources/Lua/broken.bytes", engine::ToBytes("error('boom')"));
  // A try block is used in place of EXPECT_THROW because the message is examined too: it has to
  // hold the script's own text and the module's name.
  try {
    Lua().StartLua("broken");
    ADD_FAILURE() << "no error";
  } catch (const lua::Error& e) {
    EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos) << e.what();
  }
}

TEST_F(LuaComponentTest, AModuleNameCannotChangeWhatTheRequireChunkDoes) {
  Boot();
  Lua().InitLua();
  // Set beforehand so that the later read finds a boolean and not nil.
  Run("injected = false");
  EXPECT_THROW(Lua().StartLua(R"(x") injected = true --)"), lua::Error);
  EXPECT_FALSE(Global<bool>("injected"));
}

TEST_F(LuaComponentTest, LogLinesReachTheScriptOnlyAfterStartLua) {
  Boot();
  Lua().AddScripts("Assets/Game/BuildResources/Lua/main.bytes", engine::ToBytes(R"(
    received = {}
    function OnLogMessageReceived(message, trace, kind)
      received[#received + 1] = message .. "|" .. kind
    end)"));
  Lua().InitLua();
  engine_->log().Warning("before start");
  // This version is in place while StartLua loads main, when the loader logs its own line. Running
  // main then replaces it with the recording function.
  Run("function OnLogMessageReceived() error('must not be called') end");
  Lua().StartLua("main");
  engine_->log().Warning("after start");
  engine_->log().Error("an error");
  // The number behind each message is its kind as the script sees it: 2 for the warning and 0 for
  // the error.
  EXPECT_EQ(L().Run<std::string>("return table.concat(received, ',')", "=t"),
            "after start|2,an error|0");  // "fn: main" was logged while main loaded
}

TEST_F(LuaComponentTest, ScriptEventsRunLastSubscribedFirstAtTheNextBusUpdate) {
  Boot();
  Run(R"(
    calls = {}
    function A(v) calls[#calls + 1] = "A" .. tostring(v) end
    function B(v) calls[#calls + 1] = "B" .. tostring(v) end
    function C(v) calls[#calls + 1] = "C" .. tostring(v) end)");
  for (const char* name : {"A", "B", "C"}) Lua().Subscribe(7, HandlerNamed(name));
  // A keeps its first place in the order, which is why it still runs last.
  Lua().Subscribe(7, HandlerNamed("A"));  // a second subscription of A is ignored
  EXPECT_EQ(Lua().subscriber_count(7), 3u);
  Lua().Fire(7, L().Run<lua::Value>("return 5", "=t"));
  EXPECT_EQ(L().Run<int>("return #calls", "=t"), 0);  // never during Fire
  engine_->RunFrame();
  EXPECT_EQ(L().Run<std::string>("return table.concat(calls, ',')", "=t"), "C5,B5,A5");
}

TEST_F(LuaComponentTest, AHandlerThatUnsubscribesItselfDoesNotStopTheOthers) {
  Boot();
  Run(R"(
    calls = {}
    function A() calls[#calls + 1] = "A" end
    function B() calls[#calls + 1] = "B" end
    function Self() calls[#calls + 1] = "S"; unsubscribe_me() end)");
  // Self is subscribed between the other two, so it removes itself in the middle of the dispatch.
  // With the latest first the order is B, Self, A, and A must still get its turn.
  Lua().Subscribe(1, HandlerNamed("A"));
  Lua().Subscribe(1, HandlerNamed("Self"));
  Lua().Subscribe(1, HandlerNamed("B"));
  // Runs while the event is being dispatched and fetches the handler afresh from the global.
  L().SetFunction("unsubscribe_me", [this] { Lua().UnSubscribe(1, HandlerNamed("Self")); });
  Lua().Fire(1, {});
  engine_->RunFrame();
  EXPECT_EQ(L().Run<std::string>("return table.concat(calls, ',')", "=t"), "B,S,A");
  EXPECT_EQ(Lua().subscriber_count(1), 2u);
  Lua().UnSubscribe(1, HandlerNamed("A"));
  Lua().UnSubscribe(1, HandlerNamed("B"));
  EXPECT_EQ(Lua().subscriber_count(1), 0u);
  Lua().UnSubscribe(99, HandlerNamed("B"));  // unknown ids are ignored
}

TEST_F(LuaComponentTest, AFailingHandlerEndsItsDispatchButNotTheBus) {
  Boot();
  Run(R"(
    calls = {}
    function First() calls[#calls + 1] = "first"; error("handler failed") end
    function Second() calls[#calls + 1] = "second" end)");
  // Second is subscribed before First, so First runs first and its error ends the dispatch before
  // Second is reached.
  Lua().Subscribe(2, HandlerNamed("Second"));
  Lua().Subscribe(2, HandlerNamed("First"));
  Lua().Fire(2, {});
  engine_->RunFrame();
  EXPECT_EQ(L().Run<std::string>("return table.concat(calls, ',')", "=t"), "first");
  EXPECT_TRUE(Logged("handler failed"));
  // The engine still reports that it is running after the failed handler.
  EXPECT_TRUE(engine_->RunFrame());
}

TEST_F(LuaComponentTest, FullCollectionRunsEveryIntervalOfUnscaledTime) {
  Boot(0.5);  // the boot frame already counted 0.5 s
  // Clears the time counted during boot, so that after frame n the value is exactly 0.5 x n.
  Lua().m_LastOperationElapse = 0;
  engine_->time().set_timeScale(0);  // a stopped game clock does not delay it
  // The loop ends after frame 119, at 59.5 s, half a second short of the collection.
  for (int frame = 1; frame < 120; ++frame) {
    engine_->RunFrame();
    ASSERT_FLOAT_EQ(Lua().m_LastOperationElapse, 0.5f * frame) << frame;
  }
  engine_->RunFrame();  // the 120th frame: 60 s reached
  EXPECT_FLOAT_EQ(Lua().m_LastOperationElapse, 0);
}

TEST_F(LuaComponentTest, FocusPauseAndQuitReachTheirGlobalsWhenPresent) {
  Boot();
  engine_->SetPause(true);      // no global: nothing happens
  Run(R"(
    seen = {}
    function OnApplicationFocus(f) seen[#seen + 1] = "focus " .. tostring(f) end
    function OnApplicationPause(p) seen[#seen + 1] = "pause " .. tostring(p) end
    OnApplicationQuit = 42)");  // not a function: skipped
  // These two calls must arrive in this order. Pause was already set to true above, and the
  // repeated value is still reported.
  engine_->SetFocus(false);
  engine_->SetPause(true);
  EXPECT_EQ(L().Run<std::string>("return table.concat(seen, ',')", "=t"), "focus false,pause true");
  // Replaces the number 42 with a real function, so that the quit can be observed.
  Run("function OnApplicationQuit() quit_seen = true end");
  lua::State* state = Lua().Env();
  // Holds the Lua state alive through the quit, so the raw pointer taken above can still be read
  // afterwards.
  auto keep = Lua().shared_env();
  ClientApp::Quit();
  engine_->RunFrame();
  EXPECT_TRUE(state->GetGlobal<bool>("quit_seen"));
}

TEST_F(LuaComponentTest, DestructionDropsTheEnvironmentAndTheLogHandler) {
  Boot();
  Lua().AddScripts("Assets/Game/BuildResources/Lua/main.bytes",
                   engine::ToBytes("function OnLogMessageReceived() count = (count or 0) + 1 end"));
  Lua().InitLua();
  Lua().StartLua("main");
  // The component gives up its state when destroyed; this reference keeps it readable for the
  // count below.
  auto keep = Lua().shared_env();
  engine_->log().Info("before destruction");
  engine_->Destroy(Lua().scene_object(), true);
  engine_->log().Info("after destruction");
  // One line was logged on each side of the destruction, and a count of 1 means that only the
  // first reached the script.
  EXPECT_EQ(keep->GetGlobal<int>("count"), 1);
  EXPECT_TRUE(ClientApp::Component<LuaComponent>().IsNull());
}

}  // namespace
}  // namespace hearth

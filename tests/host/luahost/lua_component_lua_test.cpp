// LuaComponent from Lua (ClientApp.Lua): the script store, loaders and start, the collection
// fields, and script events subscribed, unsubscribed and fired by scripts.
#include <gtest/gtest.h>

#include "host/script_test.h"

namespace hearth {
namespace {

// Boots before each test, because the scripts reach the component through ClientApp.Lua.
class LuaComponentLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
};

TEST_F(LuaComponentLuaTest, TheScriptStoreFromLua) {
  // Both trees reduce to the key a.b.c, so different contents show that the launch scripts are
  // stored apart. The raw literal leaves \0 for Lua to turn into a zero byte.
  Exec(R"(
    ClientApp.Lua:AddScripts(AssetUtility.GetLuaScriptsPath('a/b/c'), 'game\0bytes')
    ClientApp.Lua:AddScripts(AssetUtility.GetLaunchLuaScriptsPath('a/b/c'), 'launch'))");
  // The length of 10 is given because a plain C string would end at the zero byte, after "game".
  EXPECT_EQ(Eval<std::string>("return ClientApp.Lua:GetScripts('a.b.c')"),
            std::string("game\0bytes", 10));
  EXPECT_EQ(Eval<std::string>("return ClientApp.Lua:GetLaunchScripts('a.b.c')"), "launch");
  EXPECT_TRUE(Eval<bool>("return ClientApp.Lua:GetScripts('a.b.d') == nil"));
  EXPECT_EQ(engine::ToString(*ClientApp::Component<LuaComponent>()->GetScripts("a.b.c")),
            std::string("game\0bytes", 10));
  EXPECT_TRUE(Eval<bool>("return rawequal(ClientApp.Lua.Env, _G)"));
}

TEST_F(LuaComponentLuaTest, ScriptsInstallLoadersAndStartModules) {
  // Each loader is installed before the first module of its kind is started. Both modules append
  // to one global, so its text records the order in which they ran.
  Exec(R"(
    ClientApp.Lua:AddScripts(AssetUtility.GetLuaScriptsPath('game/main'),
      'started = (started or "") .. "game" function OnLogMessageReceived(m) last_log = m end')
    ClientApp.Lua:AddScripts(AssetUtility.GetLaunchLuaScriptsPath('boot'),
      'started = (started or "") .. "launch"')
    ClientApp.Lua:AddScripts(AssetUtility.GetLuaScriptsPath('broken'), 'error("boom")')
    ClientApp.Lua:InitLaunchLua()
    ClientApp.Lua:StartLaunchLua('boot')
    ClientApp.Lua:InitLua()
    ClientApp.Lua:StartLua('game.main'))");
  EXPECT_EQ(Eval<std::string>("return started"), "launchgame");
  // The game's main module defined OnLogMessageReceived, and log lines are forwarded to it once
  // StartLua has run.
  engine_->log().Warning("forwarded");
  EXPECT_EQ(Eval<std::string>("return last_log"), "forwarded");
  // StartLua is passed as a plain function, so the component has to be given as its first
  // argument. The failure reaches pcall as an ordinary Lua error.
  const std::string error = Eval<std::string>(
      "local ok, e = pcall(ClientApp.Lua.StartLua, ClientApp.Lua, 'broken') return e");
  EXPECT_NE(error.find("boom"), std::string::npos) << error;
  EXPECT_NE(ErrorOf("ClientApp.Lua:StartLua('missing')").find("module 'missing' not found"),
            std::string::npos);
}

TEST_F(LuaComponentLuaTest, CollectionFieldsAreReadWrite) {
  // The elapsed value starts at 0.1 and one frame adds 0.02, giving 0.12. That stays below the
  // interval of 0.5, so no collection sets it back to zero.
  Exec(
      "ClientApp.Lua.m_UnloadUnusedAssetsInterval = 0.5 ClientApp.Lua.m_LastOperationElapse = 0.1");
  EXPECT_FLOAT_EQ(ClientApp::Component<LuaComponent>()->m_UnloadUnusedAssetsInterval, 0.5f);
  engine_->RunFrame();
  EXPECT_NEAR(Eval<float>("return ClientApp.Lua.m_LastOperationElapse"), 0.12f, 1e-6);
}

TEST_F(LuaComponentLuaTest, ScriptEventsRunLatestFirstAndUnsubscribeByTheSameFunction) {
  // A is subscribed twice, and the second time is ignored without moving it: if it became the
  // latest, A5 would come first.
  Exec(R"(
    calls = {}
    local function handler(name)
      return function(data) calls[#calls + 1] = name .. data.n end
    end
    A, B, C = handler('A'), handler('B'), handler('C')
    for _, h in ipairs({A, B, C, A}) do ClientApp.Lua:Subscribe(7, h) end
    payload = {n = 5}
    ClientApp.Lua:Fire(7, payload))");
  EXPECT_EQ(Eval<int>("return #calls"), 0);  // delivered at the bus's next update
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return table.concat(calls, ',')"), "C5,B5,A5");

  // The empty function is a new value equal to no subscriber, so removing it changes nothing; only
  // B goes.
  Exec(R"(
    calls = {}
    ClientApp.Lua:UnSubscribe(7, B)
    ClientApp.Lua:UnSubscribe(7, function() end)
    ClientApp.Lua:Fire(7, payload))");
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return table.concat(calls, ',')"), "C5,A5");
  EXPECT_EQ(ClientApp::Component<LuaComponent>()->subscriber_count(7), 2u);

  // The user data arrives as the very value fired.
  Exec(R"(
    ClientApp.Lua:Subscribe(8, function(data) received = data end)
    ClientApp.Lua:Fire(8, payload))");
  engine_->RunFrame();
  // The handler gets the same table and not a copy, so a change made by one side is visible to the
  // other.
  EXPECT_TRUE(Eval<bool>("return rawequal(received, payload)"));
  // The colon call's own object is not counted: the id is argument 1 and the handler argument 2.
  EXPECT_EQ(ErrorOf("ClientApp.Lua:Subscribe(7, 'not a function')"),
            "test:1: bad argument #2 to 'Subscribe' (function expected, got string)");
}

}  // namespace
}  // namespace hearth

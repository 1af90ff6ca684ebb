#include "player/player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "lua/lua_bridge.h"
#include "support/test_engine.h"

namespace hearth::player {
namespace {

// Runs the player from a scratch working directory holding a development script folder.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_.path() / "Lua");
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  void Script(const std::string& path, const std::string& text) {
    const auto file = dir_.path() / "Lua" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void List(const std::string& text) { Script("prefileList.bytes", text); }

  PlayerOptions Options(std::int64_t frames = 30) {
    PlayerOptions o;
    o.data_path = HEARTH_SOURCE_DIR "/demo";
    o.persistent_path = (dir_.path() / "persistent").string();
    o.frames = frames;
    o.quiet = true;
    o.entrance = "development";
    return o;
  }

  testing::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(PlayerTest, TheDemoStartSceneBootsAndRunsTheConfiguredFrames) {
  PlayerOptions o = Options(12);
  o.entrance.clear();
  Player player(o);
  ASSERT_TRUE(player.Boot());
  EXPECT_EQ(player.Run(), 0);
  EXPECT_EQ(player.frames_run(), 12);
  const std::string trace = player.Trace();
  EXPECT_NE(trace.find("platform:    LinuxPlayer"), std::string::npos) << trace;
  EXPECT_NE(trace.find("Base Download Event Localization Network Procedure Resource Setting "
                       "WebRequest Lua Timer CustomResource"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("frames run:  12"), std::string::npos) << trace;
}

TEST_F(PlayerTest, DevelopmentEntranceRunsMainAndCallsOnGameUpdateEveryFrame) {
  Script("main.bytes", R"(
    local helper = require("util.helper")
    updates = 0
    function OnGameUpdate(dt, real) updates = updates + 1; last = helper.twice(dt) end)");
  Script("util/helper.bytes", "return { twice = function(x) return 2 * x end }");
  List("main.bytes\nutil\\helper.bytes");
  PlayerOptions o = Options(10);
  o.frame_time = 0.25;
  Player player(o);
  ASSERT_TRUE(player.Boot());
  for (int i = 0; i < 10; ++i) player.engine().RunFrame();
  lua::State& lua = *ClientApp::Lua->Env();
  // The first frame starts the components; the entrance runs at its end, main on the next.
  EXPECT_EQ(lua.GetGlobal<int>("updates"), 8);
  EXPECT_DOUBLE_EQ(lua.GetGlobal<double>("last"), 0.5);
  EXPECT_NE(ClientApp::Lua->GetScripts("util.helper"), nullptr);
}

TEST_F(PlayerTest, TheSameRunIsRepeatable) {
  Script("main.bytes", R"(
    t = 0
    function OnGameUpdate(dt) t = t + dt end
    function OnApplicationQuit() end)");
  List("main.bytes");
  auto run = [&] {
    Player player(Options(20));
    EXPECT_TRUE(player.Boot());
    for (int i = 0; i < 20; ++i) player.engine().RunFrame();
    return ClientApp::Lua->Env()->GetGlobal<double>("t");
  };
  const double first = run();
  EXPECT_GT(first, 0);
  EXPECT_EQ(first, run());
}

TEST_F(PlayerTest, QuitFromAScriptEndsTheRunWithExitCodeZero) {
  Script("main.bytes", R"(
    frames = 0
    function OnGameUpdate() frames = frames + 1; if frames == 5 then ClientApp.Quit() end end)");
  List("main.bytes");
  Player player(Options(100));
  ASSERT_TRUE(player.Boot());
  EXPECT_EQ(player.Run(), 0);
  EXPECT_LT(player.frames_run(), 100);
}

TEST_F(PlayerTest, AnErrorInMainEndsABatchRunWithAFailureCode) {
  Script("main.bytes", "local x = nil\nx.field = 1\n");
  List("main.bytes");
  PlayerOptions o = Options(30);
  o.log_file = (dir_.path() / "run.log").string();
  Player player(o);
  ASSERT_TRUE(player.Boot());
  EXPECT_EQ(player.Run(), 1);
  EXPECT_LT(player.frames_run(), 30);
  const auto log = engine::ReadFileText(o.log_file);
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("the main script failed"), std::string::npos) << *log;
  EXPECT_NE(log->find("main:2"), std::string::npos) << *log;  // message names the script line
  EXPECT_NE(log->find("stack traceback"), std::string::npos) << *log;
}

TEST_F(PlayerTest, AListLineThatNamesNoFileIsReportedByLineNumber) {
  struct Case {
    const char* list;
    const char* expected;
  };
  const Case cases[] = {
      {"main.bytes\n\nother.bytes", "line 2: no readable script file for an empty line"},
      {"main.bytes\r\nother.bytes", "line 1: no readable script file for 'main.bytes\\r'"},
      {"main.bytes\nmissing.bytes", "line 2: no readable script file for 'missing.bytes'"},
      {"main.bytes\n", "line 2: no readable script file for an empty line"},
  };
  Script("main.bytes", "function OnGameUpdate() end");
  Script("other.bytes", "");
  for (const auto& c : cases) {
    List(c.list);
    PlayerOptions o = Options(5);
    o.log_file = (dir_.path() / "list.log").string();
    std::filesystem::remove(o.log_file);
    Player player(o);
    ASSERT_TRUE(player.Boot());
    EXPECT_EQ(player.Run(), 1) << c.list;
    const auto log = engine::ReadFileText(o.log_file);
    ASSERT_TRUE(log);
    EXPECT_NE(log->find(c.expected), std::string::npos) << *log;
  }
}

TEST_F(PlayerTest, TheScriptApiReferenceInDocsIsCurrent) {
  Player player(Options(1));
  const std::string file = HEARTH_SOURCE_DIR "/docs/scripting.md";
  ASSERT_EQ(WriteScriptApi(player, (dir_.path() / "scripting.md").string()), 0);
  const auto expected = engine::ReadFileText(dir_.path() / "scripting.md");
  const auto committed = engine::ReadFileText(file);
  ASSERT_TRUE(committed) << file << " is missing: run ./dev docs";
  EXPECT_TRUE(*committed == *expected) << file << " is out of date: run ./dev docs";
}

TEST_F(PlayerTest, AMissingStartSceneFailsBootWithAReason) {
  PlayerOptions o = Options(1);
  o.data_path = (dir_.path() / "nowhere").string();
  o.log_file = (dir_.path() / "boot.log").string();
  Player player(o);
  EXPECT_FALSE(player.Boot());
  EXPECT_NE(engine::ReadFileText(o.log_file)->find("cannot read the start scene"),
            std::string::npos);
}

}  // namespace
}  // namespace hearth::player

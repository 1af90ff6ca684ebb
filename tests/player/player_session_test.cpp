// Whole start-ups of the real player against the real dev content server on loopback: a small game
// built by the content build (scripts as containers), played headless on the simulated Android
// SDK through the launch chain in every resource mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "demo_session.h"
#include "engine/files.h"
#include "hearth-content/build_config.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "hearth-serve/dev_content_server.h"
#include "player/exit_code.h"
#include "player/player.h"
#include "support/test_engine.h"

namespace hearth::player {
namespace {

const std::string kRoot = "Assets/Game/BuildResources/";
// The development keys the simulated SDK hands over (native/dev_sdk_data.h).
constexpr const char* kConfig = R"({"headerName": "HEARTHDEV", "keyText": "hearth-dev-key16",
  "platforms": ["and", "ios"], "appVersion": "1.0.0", "debug": true,
  "signingKeyFile": "content.key"})";
// Writes what the game saw into the persistent folder, then quits.
constexpr const char* kMain = R"(
local words = require("game.words")
AssetUtility.SaveFile("ran.txt", words.greeting .. " " .. ClientApp.Version)
ClientApp.Quit())";

class PlayerSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Source("Lua/main.lua", kMain);
    Source("Lua/game/words.lua", "return {greeting = 'hello'}");
    Source("Configs/table.bytes", std::string(40000, 'x'));
    public_key_ = tools::KeyFile::Generate(dir_.path() / "content.key", false);
    engine::WriteFileAtomic(dir_.path() / "build.json", kConfig);
    std::filesystem::create_directories(server_folder());
    server_ = std::make_unique<tools::DevContentServer>(server_folder());
    Build();
  }

  void Source(const std::string& below, const std::string& text) {
    engine::WriteFileAtomic(dir_.path() / "game" / kRoot / below, text);
  }
  void Build() {
    tools::BuildConfig config = tools::BuildConfig::Load(dir_.path() / "build.json");
    config.updateUrl = server_->BaseUrl();
    tools::ContentBuilder(dir_.path() / "game", config, out()).Build();
  }
  std::filesystem::path out() const { return dir_.path() / "out"; }
  std::filesystem::path server_folder() const {
    return out() / tools::ContentBuilder::kServerFolder;
  }
  std::filesystem::path persistent() const { return dir_.path() / "persistent"; }

  PlayerOptions Options(const std::string& mode) const {
    PlayerOptions o;
    o.data_path = HEARTH_SOURCE_DIR "/demo";
    o.builtin_resources = HEARTH_SOURCE_DIR "/demo/Resources";
    o.persistent_path = persistent().string();
    o.entrance = "launch";
    o.resource_mode = mode;
    o.content = mode == "updatable" ? server_->BaseUrl() : out().string();
    o.version_list_key = public_key_;
    o.platform = "Android";
    o.sdk = true;
    o.answer = "yes";
    o.frames = 200000;  // a safety net: every session here ends by itself
    o.quiet = true;
    return o;
  }

  struct Outcome {
    int exit_code;
    std::string failure;
    std::string trace;
    int packs = 0;
    bool asked = false;
  };
  Outcome Play(const PlayerOptions& o) {
    Player player(o);
    const int code = player.Run();
    return {code, player.failure(), player.Trace(), DownloadedPacks(player),
            player.story().Mentions("question")};
  }
  static int DownloadedPacks(const Player& player) {
    int n = 0;
    for (const auto& line : player.story().lines())
      n += line.text.starts_with("downloaded ") ? 1 : 0;
    return n;
  }
  std::string Ran() const {
    return engine::ReadFileText(persistent() / "ran.txt").value_or("<main did not run>");
  }

  testing::TempDir dir_;
  std::string public_key_;
  std::unique_ptr<tools::DevContentServer> server_;
};

TEST_F(PlayerSessionTest, UpdatableFromEmptyAsksDownloadsDecryptsAndRunsMain) {
  const Outcome run = Play(Options("updatable"));
  ASSERT_EQ(run.exit_code, ExitCode::kQuit) << run.failure << "\n" << run.trace;
  EXPECT_TRUE(run.asked) << run.trace;
  EXPECT_NE(run.trace.find("answered Yes (headless answer)"), std::string::npos) << run.trace;
  EXPECT_GT(run.packs, 0) << run.trace;
  EXPECT_NE(run.trace.find("main script started"), std::string::npos) << run.trace;
  EXPECT_EQ(Ran(), "hello 1_0_0_debug_1");
}

TEST_F(PlayerSessionTest, ASecondStartFindsTheResourcesCurrentAndDownloadsNothing) {
  ASSERT_EQ(Play(Options("updatable")).exit_code, ExitCode::kQuit);
  std::filesystem::remove(persistent() / "ran.txt");
  server_->ClearRequests();
  const Outcome second = Play(Options("updatable"));
  ASSERT_EQ(second.exit_code, ExitCode::kQuit) << second.failure << "\n" << second.trace;
  EXPECT_FALSE(second.asked) << second.trace;
  EXPECT_EQ(second.packs, 0) << second.trace;
  EXPECT_EQ(Ran(), "hello 1_0_0_debug_1");
  for (const auto& request : server_->Requests()) {
    EXPECT_EQ(request.path.find("/packs/"), std::string::npos) << request.path;
  }
}

TEST_F(PlayerSessionTest, ADeclinedDownloadQuitsDuringStartUpWithoutDownloading) {
  PlayerOptions o = Options("updatable");
  o.answer = "no";
  const Outcome run = Play(o);
  EXPECT_EQ(run.exit_code, ExitCode::kQuitDuringStartup) << run.trace;
  EXPECT_NE(run.failure.find("in ProcedureUpdatableMode"), std::string::npos) << run.failure;
  EXPECT_NE(run.trace.find("answered No (headless answer)"), std::string::npos) << run.trace;
  EXPECT_EQ(run.packs, 0);
  EXPECT_EQ(Ran(), "<main did not run>");
}

TEST_F(PlayerSessionTest, AQuestionLeftToAnOkPolicyFailsTheRunNamingTheQuestion) {
  PlayerOptions o = Options("updatable");
  o.answer = "ok";
  const Outcome run = Play(o);
  EXPECT_EQ(run.exit_code, ExitCode::kStartupFailed) << run.trace;
  EXPECT_NE(run.failure.find("needs --answer yes or --answer no"), std::string::npos)
      << run.failure;
}

TEST_F(PlayerSessionTest, AVersionFileTheServerLacksEndsOnTheFailureBox) {
  std::filesystem::remove(server_folder() / "GameResourceVersion_and_1_0_0_debug.cfg");
  const Outcome run = Play(Options("updatable"));
  EXPECT_EQ(run.exit_code, ExitCode::kStartupFailed) << run.trace;
  EXPECT_NE(run.failure.find("the loading screen showed \""), std::string::npos) << run.failure;
  EXPECT_NE(run.trace.find("notice \""), std::string::npos) << run.trace;
  EXPECT_EQ(Ran(), "<main did not run>");
}

TEST_F(PlayerSessionTest, PackageAndEditorModesRunMainFromTheBuildWithoutTheServer) {
  for (const char* mode : {"package", "editor"}) {
    std::filesystem::remove(persistent() / "ran.txt");
    server_->ClearRequests();
    const Outcome run = Play(Options(mode));
    ASSERT_EQ(run.exit_code, ExitCode::kQuit) << mode << ": " << run.failure << "\n" << run.trace;
    EXPECT_NE(run.trace.find(std::string("procedure Procedure") +
                             (std::string(mode) == "package" ? "PackageMode" : "EditorMode")),
              std::string::npos)
        << run.trace;
    EXPECT_EQ(Ran(), "hello 1_0_0") << mode;
    EXPECT_TRUE(server_->Requests().empty()) << mode;
  }
}

// Editor mode with --watch: a script rebuilt by the content build (a new container in the editor
// view) is decrypted and reloaded in the running game, and a module that was required is
// required again.
TEST_F(PlayerSessionTest, EditorModeWatchReloadsARebuiltScript) {
  Source("Lua/main.lua", R"(
function OnGameUpdate()
  AssetUtility.SaveFile("ran.txt", require("game.words").greeting)
end)");
  Build();
  PlayerOptions o = Options("editor");
  o.watch = true;
  o.frames = 0;
  Player player(o);
  ASSERT_TRUE(player.Boot()) << player.failure();
  const auto run_until = [&](const std::string& seen) {
    for (int i = 0; i < 3000 && Ran() != seen; ++i) {
      player.engine().RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Ran();
  };
  ASSERT_EQ(run_until("hello"), "hello") << player.Trace();
  Source("Lua/game/words.lua", "return {greeting = 'bonjour'}");
  Build();
  EXPECT_EQ(run_until("bonjour"), "bonjour") << player.Trace();
}

// The demo game as ./dev run plays it: its own content build, served on loopback, its scripted
// session of windows, script events, timers and escapes, its two scenes (the town loaded with
// its logic, the forest beside it with its progress, each active in turn, the hero's walk from
// one to the other on the forest's navigation mesh, the town's restart, both unloaded), and a
// quit of its own.
TEST(DemoSessionTest, TheDemoPlaysItsSessionAndQuitsByItself) {
  testing::TempDir dir;
  const testing::DemoSession demo(dir.path());
  Player player(demo.Options());
  ASSERT_EQ(player.Run(), ExitCode::kQuit) << player.failure() << "\n" << player.Trace();
  const RunStory& story = player.story();
  for (const char* seen :
       {"procedure ProcedureUpdatableMode", "answered Yes", "downloaded Lua.ui.login",
        "procedure ProcedurePreLoad", "main script started", "window opened: Login (group UI",
        "window closed: Login", "window opened: Main (group UI", "window opened: Tips (group Box",
        "window closed: Tips", "window closed: Main", "quit"}) {
    EXPECT_TRUE(story.Mentions(seen)) << seen << "\n" << story.Text();
  }
  // The scenes, in the order they happen.
  std::size_t at = 0;
  for (const char* step : {"scene Town loaded (", "scene Town active",
                           "Town's camera: depth of field on", "scene Forest loaded (",
                           "scene Forest active", "hero walked from the town to the forest in ",
                           "scene Town restarted", "scene Forest unloaded", "scene Town unloaded",
                           "scene Preview loaded (", "scene Preview unloaded"}) {
    const auto& lines = story.lines();
    const auto found =
        std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(),
                     [&](const RunStory::Line& l) { return l.text.starts_with(step); });
    ASSERT_NE(found, lines.end()) << "no \"" << step << "\" after line " << at << "\n"
                                  << story.Text();
    at = static_cast<std::size_t>(found - lines.begin());
  }
  // The town's joystick, gyroscope rig and skyline, while the town is loaded.
  for (const char* seen : {"touch dragged from", "Town's Walker walked ",
                           "Town's CameraPos tilted by the gyroscope: "
                           "pitch -6, yaw -10 degrees",
                           "Town's Roofs scroll: Roof_1 went round behind Roof_3",
                           "Town's Hills scroll: Hill_1 went round behind Hill_3"}) {
    EXPECT_TRUE(story.Mentions(seen)) << seen << "\n" << story.Text();
  }
  // The town's focus pull ends by itself, whichever scene is active by then.
  EXPECT_TRUE(story.Mentions("Town's camera: depth of field off, aperture 5.6")) << story.Text();
  EXPECT_FALSE(story.Mentions("failed to load")) << story.Text();
  EXPECT_NE(player.Trace().find("scenes:      3 loaded, 3 unloaded, 1 restarted"),
            std::string::npos)
      << player.Trace();
  EXPECT_EQ(story.lines().back().text, "quit");
  EXPECT_FALSE(story.Mentions("frame limit")) << story.Text();
}

}  // namespace
}  // namespace hearth::player

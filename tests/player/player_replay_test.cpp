// Record and replay through the real player: the demo session with its content server and game
// server on loopback, recorded, then played back with both servers stopped; a game whose scripts
// changed since its recording; runs that go on past their recording; files that are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "demo_session.h"
#include "engine/files.h"
#include "game_server/game_server.h"
#include "player/exit_code.h"
#include "player/player.h"
#include "support/test_engine.h"

namespace hearth::player {
namespace {

struct Played {
  int exit_code = -1;
  std::string failure;
  std::string trace;  // the final summary (registry, downloads, windows, scenes, frames) and story
};

Played Play(const PlayerOptions& o) {
  Player player(o);
  Played played;
  played.exit_code = player.Run();
  played.failure = player.failure();
  played.trace = player.Trace();
  return played;
}

// The game's printed lines that start with `marker`.
std::vector<std::string> Printed(const std::string& output, const std::string& marker) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(marker)) lines.push_back(line);
  }
  return lines;
}

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() { ::unsetenv(name_); }

 private:
  const char* name_;
};

TEST(ReplayDemoTest, TheDemoSessionReplaysFrameForFrameWithItsServersStopped) {
  testing::TempDir dir;
  tools::GameServerOptions game_options;
  game_options.code_map = {{100, 101}};
  auto game_server = std::make_unique<tools::GameServer>(game_options);
  game_server->Start();
  // As ./dev run tells the demo where its game server is.
  const ScopedEnvironment port("HEARTH_GAME_SERVER_PORT", std::to_string(game_server->port()));
  auto demo = std::make_unique<testing::DemoSession>(dir.path() / "content");
  PlayerOptions o = demo->Options();
  o.record_file = (dir.path() / "demo.hrec").string();
  ::testing::internal::CaptureStdout();  // the demo prints what it sees
  const Played recorded = Play(o);
  const std::string recorded_output = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(recorded.exit_code, ExitCode::kQuit) << recorded.failure << "\n" << recorded.trace;
  ASSERT_NE(recorded.trace.find("downloaded Lua.ui.login"), std::string::npos) << recorded.trace;

  game_server.reset();
  demo.reset();                           // both servers are gone
  ::unsetenv("HEARTH_GAME_SERVER_PORT");  // what scripts read of the environment is recorded
  o.record_file.clear();
  o.replay_file = (dir.path() / "demo.hrec").string();
  o.persistent_path = (dir.path() / "replay-persistent").string();
  ::testing::internal::CaptureStdout();
  const Played replayed = Play(o);
  const std::string replayed_output = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(replayed.exit_code, ExitCode::kQuit) << replayed.failure << "\n" << replayed.trace;
  EXPECT_EQ(replayed.trace, recorded.trace);
  // The game server's answers came in the same frames.
  // Everything the game printed, the game server's answers in their frames among it.
  EXPECT_EQ(Printed(recorded_output, "demo: round trip").size(), 3u) << recorded_output;
  EXPECT_EQ(replayed_output, recorded_output);
}

// A small game of the development entrance in a scratch working folder.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_.path() / "Lua");
    std::filesystem::current_path(dir_.path());
    Script("prefileList.bytes", "main.bytes");
    Script("main.bytes", kMain);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  void Script(const std::string& path, const std::string& text) {
    std::ofstream(dir_.path() / "Lua" / path, std::ios::binary) << text;
  }
  std::string Saved(const std::string& name) const {
    return engine::ReadFileText(dir_.path() / name / "seen.txt").value_or("<nothing saved>");
  }
  PlayerOptions Options(const std::string& persistent) const {
    PlayerOptions o;
    o.data_path = HEARTH_SOURCE_DIR "/demo";
    o.persistent_path = (dir_.path() / persistent).string();
    o.entrance = "development";
    o.frames = 24;
    o.quiet = true;
    o.realtime = true;  // frame times that only the recording knows
    o.paced = true;
    o.presses = {"Escape@0.05"};
    o.drags = {"0.25,0.5>0.75,0.5@0.05+0.05"};
    o.tilts = {"0.5,0,0@0.05+0.05"};
    return o;
  }
  std::string RecordFile() const { return (dir_.path() / "run.hrec").string(); }

  // What the game saw, frame by frame: its time, keys, touches and the gyroscope.
  static constexpr const char* kMain = R"(
    local seen = {}
    function OnGameUpdate(dt, real)
      local line = string.format("%d %.9f", Time.frameCount, real)
      if Input.GetKeyDown(KeyCode.Escape) then line = line .. " escape" end
      if Input.touchCount > 0 then
        local t = Input.GetTouch(0)
        line = line .. string.format(" touch %d %d %d", t.position.x, t.position.y, t.phase)
      end
      local r = Input.gyro.rotationRate
      if r.x ~= 0 then line = line .. string.format(" gyro %.2f", r.x) end
      seen[#seen + 1] = line
    end
    function OnApplicationQuit() AssetUtility.SaveFile("seen.txt", table.concat(seen, "\n")) end)";

  testing::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(ReplayTest, InputAndRealFrameTimesComeBackAsRecorded) {
  PlayerOptions o = Options("recorded");
  o.record_file = RecordFile();
  const Played recorded = Play(o);
  ASSERT_EQ(recorded.exit_code, ExitCode::kQuit) << recorded.failure << "\n" << recorded.trace;
  const std::string seen = Saved("recorded");
  ASSERT_NE(seen.find("escape"), std::string::npos) << seen;
  ASSERT_NE(seen.find("touch"), std::string::npos) << seen;
  ASSERT_NE(seen.find("gyro"), std::string::npos) << seen;

  o = Options("replayed");
  o.replay_file = RecordFile();
  const Played replayed = Play(o);
  ASSERT_EQ(replayed.exit_code, ExitCode::kQuit) << replayed.failure << "\n" << replayed.trace;
  EXPECT_EQ(Saved("replayed"), seen);
  EXPECT_EQ(replayed.trace.substr(replayed.trace.find("story:")),
            recorded.trace.substr(recorded.trace.find("story:")));
}

TEST_F(ReplayTest, ARunThatGoesAnotherWayEndsAtTheFirstDivergenceNamingItsFrame) {
  PlayerOptions o = Options("recorded");
  o.record_file = RecordFile();
  ASSERT_EQ(Play(o).exit_code, ExitCode::kQuit);

  struct Case {
    const char* name;
    std::function<void(PlayerOptions&)> change;
    const char* divergence;
  };
  const std::vector<Case> cases = {
      {"a changed script",
       [this](PlayerOptions&) { Script("main.bytes", std::string(kMain) + "\n-- changed\n"); },
       "loads the script Assets/Game/BuildResources/Lua/main.bytes with text hash"},
      {"more frames than recorded", [](PlayerOptions& p) { p.frames = 30; },
       "diverged at frame 25: the recording has a story line 24, \"frame limit reached\""},
      {"other input", [](PlayerOptions& p) { p.presses = {"Escape@0.1"}; }, "key Escape pressed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script("main.bytes", kMain);
    PlayerOptions replay = Options(std::string("replayed-") + c.name);
    replay.replay_file = RecordFile();
    c.change(replay);
    const Played played = Play(replay);
    EXPECT_EQ(played.exit_code, ExitCode::kReplayDiverged) << played.trace;
    EXPECT_NE(played.failure.find("diverged at frame "), std::string::npos) << played.failure;
    EXPECT_NE(played.failure.find(c.divergence), std::string::npos) << played.failure;
    // Said once, in the story too, and the run ends there.
    std::size_t said = 0;
    for (std::size_t at = 0;
         (at = played.trace.find("replay diverged at frame", at)) != std::string::npos; ++at)
      ++said;
    EXPECT_EQ(said, 1u) << played.trace;
  }
}

TEST_F(ReplayTest, ADamagedRecordingIsRefusedBeforeTheRunStarts) {
  PlayerOptions o = Options("recorded");
  o.record_file = RecordFile();
  ASSERT_EQ(Play(o).exit_code, ExitCode::kQuit);
  const auto bytes = engine::ReadFileBytes(RecordFile());
  ASSERT_TRUE(bytes);
  engine::Bytes cut(bytes->begin(),
                    bytes->begin() + static_cast<std::ptrdiff_t>(bytes->size() / 2));
  engine::WriteFileAtomic(RecordFile(), engine::ToString(cut));

  o = Options("replayed");
  o.replay_file = RecordFile();
  const Played played = Play(o);
  EXPECT_EQ(played.exit_code, ExitCode::kUsage);
  EXPECT_NE(played.failure.find("recording " + RecordFile() + ": the file is cut short"),
            std::string::npos)
      << played.failure;
  EXPECT_EQ(Saved("replayed"), "<nothing saved>");
}

}  // namespace
}  // namespace hearth::player

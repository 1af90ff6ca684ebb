/*
 * Checks how the player turns command-line words and a JSON configuration file into PlayerOptions.
 * Each test passes words through Parse, which gives them the shape of main's arguments and hands
 * back what ParseOptions returns: an empty optional when the run may go on, or the exit code to
 * stop with. Tests that need a configuration file write it into the fixture's temporary folder
 * first and pass its path after --config. No player is started, so only the parsed fields, the
 * returned code and the help text are checked.
 */
#include "player/player_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/exit_code.h"
#include "support/test_engine.h"

namespace hearth::player {
namespace {

// ParseOptions over a command line given as words (the program name is added).
std::optional<int> Parse(std::vector<std::string> words, PlayerOptions& options) {
  // Parsing starts after the program name, so without this word the first real option would be
  // taken for it.
  words.insert(words.begin(), "hearth");
  std::vector<char*> argv;
  // The pointers refer to the strings inside words, so words must not grow or change from here
  // until ParseOptions returns. Taking words by value gives each call its own writable copy.
  for (std::string& w : words) argv.push_back(w.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

class PlayerOptionsTest : public ::testing::Test {
 protected:
  // The name may hold subfolders, which are created first. The stream is a temporary that closes
  // at the end of its statement, so the text is on disk before the path is returned. A second call
  // with the same name overwrites the first file.
  std::string Config(const std::string& json, const std::string& name = "player.json") {
    const auto file = dir_.path() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
    return file.string();
  }
  testing::TempDir dir_;
};

TEST_F(PlayerOptionsTest, CommandLineValuesReachTheOptions) {
  PlayerOptions o;
  ASSERT_EQ(Parse({"--content",
                   "http://127.0.0.1:8080",
                   "--resource-mode",
                   "updatable",
                   "--entrance",
                   "launch",
                   "--platform",
                   "Android",
                   "--no-sdk",
                   "--frames",
                   "0",
                   "--frame-time",
                   "0.05",
                   "--answer",
                   "yes",
                   "--log-level",
                   "warning",
                   "--web-event-url",
                   "http://x/e",
                   "--set",
                   "SDKComponent.m_ChannelName=gp"},
                  o),
            std::nullopt);
  EXPECT_EQ(o.content, "http://127.0.0.1:8080");
  EXPECT_EQ(o.resource_mode, "updatable");
  EXPECT_EQ(o.entrance, "launch");
  EXPECT_EQ(o.platform, "Android");
  EXPECT_EQ(o.sdk, false);
  // Zero is a valid frame count; -1 is refused in the test of bad input below.
  EXPECT_EQ(o.frames, 0);
  EXPECT_DOUBLE_EQ(o.frame_time, 0.05);
  EXPECT_EQ(o.answer, "yes");
  EXPECT_EQ(o.log_level, "warning");
  EXPECT_EQ(o.web_event_url, "http://x/e");
  EXPECT_EQ(o.obb_mode, std::nullopt);  // not given: the start scene's value stays
  EXPECT_EQ(o.scene_fields, std::vector<std::string>{"SDKComponent.m_ChannelName=gp"});
}

TEST_F(PlayerOptionsTest, TheConfigurationFileSetsWhatTheCommandLineLeavesOpen) {
  const std::string file = Config(R"({
    // comments are allowed
    "content": "content/build",
    "persistent": "/abs/persistent",
    "sdk-script": "sdk.json",
    "resource-mode": "package",
    "frames": 120,
    "sdk": true,
    "obb-mode": false,
    "answer": "no",
    "realtime": true,
    "paced": false,
    "mute": true,
    "press": ["Escape@1", "Space@2.5"],
    "set": {"SDKComponent": {"m_IsTestIP": true, "m_ChannelName": "gp"}}
  })",
                                  "cfg/player.json");
  PlayerOptions o;
  ASSERT_EQ(Parse({"--config", file, "--frames", "30", "--answer", "yes"}, o), std::nullopt);
  EXPECT_EQ(o.config_file, file);
  EXPECT_EQ(o.frames, 30);  // the command line wins
  EXPECT_EQ(o.answer, "yes");
  EXPECT_EQ(o.resource_mode, "package");
  EXPECT_EQ(o.sdk, true);
  // An explicit false differs from the empty optional of an option that was never given.
  EXPECT_EQ(o.obb_mode, false);
  EXPECT_TRUE(o.realtime);
  EXPECT_FALSE(o.paced);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.presses, (std::vector<std::string>{"Escape@1", "Space@2.5"}));
  // Relative paths are taken from the file's folder; absolute ones stay.
  EXPECT_EQ(o.content, (dir_.path() / "cfg/content/build").string());
  EXPECT_EQ(o.sdk_script, (dir_.path() / "cfg/sdk.json").string());
  EXPECT_EQ(o.persistent_path, "/abs/persistent");
  // The nested object is flattened to Component.field=value in the file's order. Values stay JSON
  // text, so the string keeps its quotes, while a --set word is kept as typed: gp, not "gp".
  EXPECT_EQ(o.scene_fields, (std::vector<std::string>{"SDKComponent.m_IsTestIP=true",
                                                      "SDKComponent.m_ChannelName=\"gp\""}));
}

TEST_F(PlayerOptionsTest, AnAddressInTheConfigurationIsNotTakenForAPath) {
  PlayerOptions o;
  // The address has no leading slash, so treating it as a relative path would put the file's
  // folder in front of it.
  ASSERT_EQ(Parse({"--config", Config(R"({"content": "http://127.0.0.1:9/game"})")}, o),
            std::nullopt);
  EXPECT_EQ(o.content, "http://127.0.0.1:9/game");
}

TEST_F(PlayerOptionsTest, RefusedInputEndsWithTheUsageExitCode) {
  // Every Config call runs while this list is built, before the first parse. Each file therefore
  // needs its own name, or a later one would replace the content an earlier case depends on.
  const std::vector<std::vector<std::string>> cases = {
      {"--resource-mode", "cloud"},
      {"--answer", "maybe"},
      {"--platform", "Amiga"},
      {"--frames", "-1"},
      {"--log-level", "chatty"},
      {"--console", "70000"},
      {"--inspect", "-1"},
      {"--no-such-option"},
      {"--config", (dir_.path() / "missing.json").string()},
      {"--config", Config(R"({"frames": "many"})", "wrong_type.json")},
      {"--config", Config(R"({"colour": "red"})", "unknown.json")},
      {"--config", Config(R"({"frames": 1,)", "broken.json")},
      {"--config", Config(R"([1, 2])", "array.json")},
      {"--config", Config(R"({"set": {"SDKComponent": 3}})", "bad_set.json")},
      {"--config", Config(R"({"content": {"a": 1}})", "object.json")},
  };
  for (const auto& words : cases) {
    // Fresh options for each case keep values from one refused parse out of the next.
    PlayerOptions o;
    EXPECT_EQ(Parse(words, o), ExitCode::kUsage) << words.front() << " " << words.back();
  }
}

TEST_F(PlayerOptionsTest, DeveloperToolsAreOffUnlessAskedFor) {
  PlayerOptions off;
  ASSERT_EQ(Parse({"--frames", "1"}, off), std::nullopt);
  EXPECT_EQ(off.console_port, std::nullopt);
  EXPECT_EQ(off.inspect_port, std::nullopt);
  EXPECT_EQ(off.profile_file, "");
  PlayerOptions on;
  ASSERT_EQ(Parse({"--console", "0", "--inspect", "7001", "--profile", "frames.json"}, on),
            std::nullopt);
  // Port 0 counts as asked for: the optional holds 0 and is not empty.
  EXPECT_EQ(on.console_port, 0);
  EXPECT_EQ(on.inspect_port, 7001);
  EXPECT_EQ(on.profile_file, "frames.json");
}

TEST_F(PlayerOptionsTest, HelpStopsWithExitCodeZero) {
  PlayerOptions o;
  ::testing::internal::CaptureStdout();
  // Help returns 0, not an empty optional, so the caller stops although nothing failed.
  EXPECT_EQ(Parse({"--help"}, o), 0);
  const std::string help = ::testing::internal::GetCapturedStdout();
  for (const char* mentioned :
       {"--content", "--resource-mode", "--entrance", "--sdk-script", "--web-event-url", "--answer",
        "--version-list-key", "--config", "Exit codes"}) {
    EXPECT_NE(help.find(mentioned), std::string::npos) << mentioned;
  }
}

}  // namespace
}  // namespace hearth::player

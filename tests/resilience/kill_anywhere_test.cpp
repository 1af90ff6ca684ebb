// Kill anywhere: the real player in a child process, killed with SIGKILL at random points of a
// resource update, of a settings save and of a script's AssetUtility.SaveFile. After every kill
// the next start must complete (the loading ends, the main script runs), every file must hold an
// old or a new content whole, and every installed pack must have the SHA-256 its name carries.
//
// The delays come from a seed printed at the start; HEARTH_KILL_SEED=<seed> replays a run and
// HEARTH_KILL_COUNT=<n> changes the number of kills (50).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <thread>

#include "child_process.h"
#include "engine/files.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/ed25519.h"
#include "framework/resource/installed_packs.h"
#include "framework/resource/sha256.h"
#include "framework/resource/version_list.h"
#include "support/test_engine.h"

namespace hearth::resilience {
namespace {

namespace fs = std::filesystem;
using framework::ContentLayout;
using std::chrono::milliseconds;

constexpr milliseconds kToolLimit{60000};
// A start that has not ended by then hangs: the test fails naming it.
constexpr milliseconds kStartLimit{60000};
// Each pack's body is paced to this many bytes per second, so an update of the blobs below
// lasts a fifth of a second (three packs at once) and a kill can land in the middle of it.
constexpr int kServeRate = 300000;
constexpr std::size_t kBlobBytes = 60000;
constexpr const char* kBlobFolders[] = {"Data/a", "Data/b", "Data/c"};

// The development keys the simulated SDK hands over (native/dev_sdk_data.h). The two builds the
// runs alternate between share one list sequence: a device refuses a list older than the newest it
// installed, and going back and forth is only allowed between equals.
constexpr const char* kBuildConfig = R"({{"headerName": "HEARTHDEV", "keyText": "hearth-dev-key16",
  "platforms": ["and", "ios"], "appVersion": "1.0.0", "debug": true,
  "signingKeyFile": "content.key", "internalResourceVersion": {}, "versionListSequence": 7}})";

std::uint64_t KillSeed() {
  if (const char* text = std::getenv("HEARTH_KILL_SEED"); text != nullptr && *text != '\0') {
    return std::stoull(text);
  }
  return std::random_device()() * 4294967296ull + std::random_device()();
}

int KillCount() {
  const char* text = std::getenv("HEARTH_KILL_COUNT");
  return text != nullptr && *text != '\0' ? std::stoi(text) : 50;
}

std::string ReadAll(const fs::path& path) {
  return engine::ReadFileText(path).value_or(std::string());
}

// The kill tests' game (game/.../main.lua) writes values by these formulas.
std::string SettingValue(std::int64_t generation, int i) {
  return std::string(100 + (generation * 37 + i) % 400,
                     static_cast<char>('a' + (generation + i) % 26));
}

std::string FileText(std::int64_t run, std::int64_t n, int i) {
  const std::string unit = fmt::format("{}:{}:{};", i, run, n);
  std::string body;
  for (std::int64_t k = 0; k < 200 + (n * 53 + i * 17) % 3000; ++k) body += unit;
  return fmt::format("begin {} {} {}\n{}\nend\n", run, n, body.size(), body);
}

class KillAnywhereTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_ = KillSeed();
    kills_ = KillCount();
    random_.seed(seed_);
    std::cout << "kill seed " << seed_ << " (HEARTH_KILL_SEED=" << seed_ << " replays it), "
              << kills_ << " kills" << std::endl;
    RecordProperty("kill_seed", std::to_string(seed_));
    fs::create_directories(dir_.path() / "logs");
    RunTool({{HEARTH_CONTENT_TOOL, "keygen", "--out", (dir_.path() / "content.key").string()},
             {},
             {},
             dir_.path() / "logs/keygen.txt"},
            kToolLimit);
    public_key_ = ReadAll(dir_.path() / "content.key.pub");
    while (!public_key_.empty() && std::isspace(static_cast<unsigned char>(public_key_.back())))
      public_key_.pop_back();
  }

  fs::path persistent() const { return dir_.path() / "persistent"; }

  // A copy of the kill game with three incompressible blobs drawn from `variant` (one pack each).
  fs::path Source(const std::string& name, std::uint32_t variant, bool blobs) {
    const fs::path source = dir_.path() / ("source-" + name);
    fs::copy(HEARTH_TEST_DIR "/game", source, fs::copy_options::recursive);
    if (!blobs) return source;
    std::mt19937 bytes(variant);
    for (const char* folder : kBlobFolders) {
      std::string blob(kBlobBytes, '\0');
      for (char& c : blob) c = static_cast<char>(bytes());
      engine::WriteFileAtomic(source / "Assets/Game/BuildResources" / folder / "blob.bytes", blob);
    }
    return source;
  }

  // hearth-content build of `source` into `out` (package/, editor/ and server/ below it).
  void Build(const fs::path& source, const fs::path& out, int version,
             const std::string& update_url) {
    const fs::path config = out.string() + ".json";
    engine::WriteFileAtomic(config, fmt::format(kBuildConfig, version));
    std::vector<std::string> argv = {HEARTH_CONTENT_TOOL,
                                     "build",
                                     "--source",
                                     source.string(),
                                     "--config",
                                     config.string(),
                                     "--out",
                                     out.string(),
                                     "--signing-key",
                                     (dir_.path() / "content.key").string()};
    if (!update_url.empty()) {
      argv.push_back("--update-url");
      argv.push_back(update_url);
    }
    RunTool({argv, {}, {}, dir_.path() / "logs/build.txt"}, kToolLimit);
  }

  // The player on the kill game: the demo's start scene, the launch chain, the simulated Android
  // SDK, headless answers Yes.
  ChildProcess::Command Player(const std::string& mode, int run, const std::string& resource_mode,
                               const std::string& content, std::int64_t frames,
                               const std::string& log) const {
    return {{HEARTH_PLAYER,
             "--data",
             HEARTH_SOURCE_DIR "/demo",
             "--builtin-resources",
             HEARTH_SOURCE_DIR "/demo/Resources",
             "--persistent",
             persistent().string(),
             "--entrance",
             "launch",
             "--resource-mode",
             resource_mode,
             "--content",
             content,
             "--version-list-key",
             public_key_,
             "--platform",
             "Android",
             "--sdk",
             "--answer",
             "yes",
             "--frames",
             std::to_string(frames),
             "--quiet"},
            dir_.path(),
            {{"HEARTH_KILL_MODE", mode}, {"HEARTH_KILL_RUN", std::to_string(run)}},
            dir_.path() / "logs" / log};
  }

  // The start after a kill: it must end by itself with the main script run.
  void StartCompletes(const ChildProcess::Command& command, int kill) {
    ChildProcess player(command);
    const std::optional<int> status = player.Wait(kStartLimit);
    if (!status) player.Kill();
    ASSERT_TRUE(status.has_value()) << "after kill " << kill << " the start did not end\n"
                                    << player.Output();
    ASSERT_EQ(*status, 0) << "after kill " << kill << "\n" << player.Output();
    ASSERT_NE(player.Output().find("main script started"), std::string::npos)
        << "after kill " << kill << "\n"
        << player.Output();
  }

  milliseconds RandomDelay(int max_ms) {
    return milliseconds(std::uniform_int_distribution<int>(0, max_ms)(random_));
  }

  // Waits until `ready` holds or the child ends; false when the child ended (or 30 s passed).
  template <class Ready>
  static bool WaitFor(ChildProcess& child, Ready ready) {
    for (int i = 0; i < 15000; ++i) {
      if (ready()) return true;
      if (child.Poll()) return false;
      std::this_thread::sleep_for(milliseconds(2));
    }
    return false;
  }

  // Kills the player `delay` after the main script of run `run` marked its start.
  void KillAfterStart(ChildProcess& player, int run, milliseconds delay) {
    const fs::path marker = persistent() / "kill/started.txt";
    const bool started = WaitFor(player, [&] { return ReadAll(marker) == std::to_string(run); });
    ASSERT_TRUE(started) << "run " << run << " ended before its main script started\n"
                         << player.Output();
    std::this_thread::sleep_for(delay);
    const int status = player.Kill();
    ASSERT_EQ(status, 128 + SIGKILL) << "run " << run << " ended by itself\n" << player.Output();
  }

  // Files a writer leaves behind when killed between creating and renaming its temporary (the
  // next write of the same file removes them).
  static bool IsWriterTemporary(const fs::path& file) {
    static const std::regex temporary(R"(.*\.tmp\d+-\d+)");
    return std::regex_match(file.filename().string(), temporary);
  }

  // Every pack with its final name has the SHA-256 its name carries; partial downloads may stay.
  void ExpectPacksVerify(int kill) {
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(persistent() / ContentLayout::kPacksFolder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(ContentLayout::kDownloadSuffix)) continue;
      // The record of verified packs, and a save of it cut short, are the host's own too.
      if (name == framework::InstalledPacks::kRecordFile || IsWriterTemporary(entry.path())) {
        continue;
      }
      static const std::regex pack_name(R"((.+)\.([0-9a-f]{64})\.pack)");
      std::smatch match;
      ASSERT_TRUE(std::regex_match(name, match, pack_name))
          << "after kill " << kill << ": unexpected file in packs/: " << name;
      const auto bytes = engine::ReadFileBytes(entry.path());
      ASSERT_TRUE(bytes.has_value()) << bytes.error();
      EXPECT_EQ(framework::Sha256::HexOf(*bytes), match[2].str())
          << "after kill " << kill << ": " << name << " (" << bytes->size() << " bytes)";
    }
  }

  // The stored version list is absent or whole (its signature verifies); returns it.
  std::optional<framework::VersionList> StoredList(int kill) {
    const fs::path file = persistent() / ContentLayout::kVersionListFile;
    if (!fs::exists(file)) return std::nullopt;
    const auto bytes = engine::ReadFileBytes(file);
    EXPECT_TRUE(bytes.has_value()) << bytes.error();
    if (!bytes) return std::nullopt;
    try {
      return framework::VersionList::Verify(
          *bytes, *framework::Ed25519::ParsePublicKey(public_key_), file.string());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "after kill " << kill << ": " << e.what();
      return std::nullopt;
    }
  }

  // settings.json is absent or parses, its kill.* values all come from one generation, that
  // generation never goes back, and the store never set a file aside as corrupt.
  void ExpectSettingsWhole(int kill, std::int64_t& last_generation) {
    const fs::path file = persistent() / "settings.json";
    for (const auto& entry : fs::directory_iterator(persistent())) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
          << "after kill " << kill << ": the settings store found its file unusable";
    }
    if (!fs::exists(file)) return;
    const std::string text = ReadAll(file);
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    ASSERT_FALSE(doc.HasParseError()) << "after kill " << kill << ": settings.json:\n" << text;
    ASSERT_TRUE(doc.IsObject());
    if (!doc.HasMember("kill.generation")) return;
    const std::int64_t generation = doc["kill.generation"].GetInt64();
    for (int i = 1; i <= 8; ++i) {
      const std::string key = "kill.value" + std::to_string(i);
      ASSERT_TRUE(doc.HasMember(key.c_str())) << key << "\n" << text;
      EXPECT_EQ(doc[key.c_str()].GetString(), SettingValue(generation, i))
          << "after kill " << kill << ": " << key << " is not of generation " << generation;
    }
    EXPECT_GE(generation, last_generation) << "after kill " << kill << ": an older save came back";
    last_generation = generation;
  }

  // Each kill/file<i>.txt is absent or the whole text of one (run, generation), never older
  // than the one seen before.
  void ExpectFilesWhole(int kill, std::map<int, std::pair<std::int64_t, std::int64_t>>& last) {
    for (int i = 1; i <= 3; ++i) {
      const fs::path file = persistent() / fmt::format("kill/file{}.txt", i);
      if (!fs::exists(file)) continue;
      const std::string text = ReadAll(file);
      std::int64_t run = -1, n = -1;
      std::sscanf(text.c_str(), "begin %ld %ld", &run, &n);
      ASSERT_GE(n, 1) << "after kill " << kill << ": " << file << " starts with "
                      << text.substr(0, 40);
      ASSERT_EQ(text, FileText(run, n, i))
          << "after kill " << kill << ": " << file << " is not whole (" << text.size()
          << " bytes, ends with "
          << text.substr(text.size() - std::min<std::size_t>(20, text.size())) << ")";
      EXPECT_GE(std::make_pair(run, n), last[i]) << "after kill " << kill << ": " << file;
      last[i] = {run, n};
    }
  }

  // Leftover temporaries, counted for the summary (nobody reads them).
  int CountTemporaries() const {
    int n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(persistent()))
      n += IsWriterTemporary(entry.path()) ? 1 : 0;
    return n;
  }

  testing::TempDir dir_;
  std::uint64_t seed_ = 0;
  int kills_ = 0;
  std::mt19937_64 random_;
  std::string public_key_;
};

// Two builds of the game with different blobs, each on a dev content server of its own; the
// kills alternate between them, so every start finds an update to make (A to B, B to A).
TEST_F(KillAnywhereTest, DuringAResourceUpdate) {
  std::vector<StartedServer> servers;
  std::vector<std::string> addresses;
  for (int v = 0; v < 2; ++v) {
    const fs::path out = dir_.path() / ("content-" + std::to_string(v));
    fs::create_directories(out / "server");
    servers.push_back(
        StartServer({{HEARTH_SERVE_TOOL, (out / "server").string(), "--port", "0", "--rate",
                      std::to_string(kServeRate)},
                     {},
                     {},
                     dir_.path() / "logs" / ("serve-" + std::to_string(v) + ".txt")}));
    addresses.push_back("http://127.0.0.1:" + std::to_string(servers.back().port));
    Build(Source(std::to_string(v), 1000 + v, true), out, v + 1, addresses.back());
  }
  const fs::path packs = persistent() / ContentLayout::kPacksFolder;
  const auto downloading = [&] {
    std::error_code ec;
    for (const fs::path& folder : {persistent(), packs}) {
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ContentLayout::kDownloadSuffix) return true;
      }
    }
    return false;
  };
  int mid_download = 0, ended_first = 0;
  for (int kill = 1; kill <= kills_; ++kill) {
    const std::string& address = addresses[kill % 2];
    {
      ChildProcess player(Player("quit", kill, "updatable", address, 100000, "killed.txt"));
      if (!WaitFor(player, downloading)) {
        ASSERT_EQ(player.Poll().value_or(-1), 0)
            << "kill " << kill << ": the player ended before downloading\n"
            << player.Output();
        ++ended_first;
      } else {
        std::this_thread::sleep_for(RandomDelay(300));
        ended_first += player.Kill() == 128 + SIGKILL ? 0 : 1;
        mid_download += downloading() ? 1 : 0;
      }
    }
    ExpectPacksVerify(kill);
    StoredList(kill);
    std::int64_t no_generation = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectSettingsWhole(kill, no_generation));
    ASSERT_NO_FATAL_FAILURE(
        StartCompletes(Player("quit", kill, "updatable", address, 100000, "start.txt"), kill));
    ExpectPacksVerify(kill);
    // The update is complete now: every pack of the stored list is in place under its name.
    const std::optional<framework::VersionList> list = StoredList(kill);
    ASSERT_TRUE(list.has_value()) << "after kill " << kill << ": no version list";
    EXPECT_EQ(list->internal_resource_version, kill % 2 + 1)
        << "after kill " << kill << ": the stored list is not the served one";
    for (const auto& pack : list->packs) {
      EXPECT_TRUE(fs::exists(persistent() / pack.path()))
          << "after kill " << kill << ": " << pack.path();
    }
    if (HasFailure()) return;
  }
  std::cout << "kills: " << kills_ << "; " << mid_download << " left a partial download, "
            << ended_first << " came after the player had finished" << std::endl;
}

TEST_F(KillAnywhereTest, DuringASettingsSave) {
  const fs::path out = dir_.path() / "content";
  Build(Source("settings", 0, false), out, 1, "");
  std::int64_t generation = 0;
  for (int kill = 1; kill <= kills_; ++kill) {
    {
      ChildProcess player(Player("settings", kill, "package", out.string(), 0, "killed.txt"));
      ASSERT_NO_FATAL_FAILURE(KillAfterStart(player, kill, RandomDelay(200)));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSettingsWhole(kill, generation));
    ASSERT_NO_FATAL_FAILURE(
        StartCompletes(Player("quit", kill, "package", out.string(), 100000, "start.txt"), kill));
    ASSERT_NO_FATAL_FAILURE(ExpectSettingsWhole(kill, generation));
  }
  EXPECT_GT(generation, 0) << "no settings save was seen";
  std::cout << "kills: " << kills_ << "; " << generation << " generations saved, "
            << CountTemporaries() << " temporaries left by killed saves" << std::endl;
}

TEST_F(KillAnywhereTest, DuringAScriptSaveFile) {
  const fs::path out = dir_.path() / "content";
  Build(Source("files", 0, false), out, 1, "");
  std::map<int, std::pair<std::int64_t, std::int64_t>> last;
  for (int kill = 1; kill <= kills_; ++kill) {
    {
      ChildProcess player(Player("files", kill, "package", out.string(), 0, "killed.txt"));
      ASSERT_NO_FATAL_FAILURE(KillAfterStart(player, kill, RandomDelay(200)));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectFilesWhole(kill, last));
    ASSERT_NO_FATAL_FAILURE(
        StartCompletes(Player("quit", kill, "package", out.string(), 100000, "start.txt"), kill));
    ASSERT_NO_FATAL_FAILURE(ExpectFilesWhole(kill, last));
  }
  EXPECT_FALSE(last.empty()) << "no saved file was seen";
  std::cout << "kills: " << kills_ << "; " << CountTemporaries()
            << " temporaries left by killed saves" << std::endl;
}

}  // namespace
}  // namespace hearth::resilience

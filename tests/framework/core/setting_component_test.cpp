/*
 * Drives the settings component inside a test world that runs whole frames, and checks when its
 * changes reach the disk. A change stays in memory until the frame ends, the component is
 * destroyed or the engine goes, whichever comes first. The file is then read through a separate
 * store, which shows what was written and not what the component remembers. Other tests cover a
 * restart, a configured file name, a corrupt file and a folder that cannot be written.
 */
#include "framework/core/setting_component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

using engine::LogType;
using testing::FileNames;
using testing::TestWorld;

namespace fs = std::filesystem;

class SettingComponentTest : public ::testing::Test {
 protected:
  fs::path file() const { return world.persistent() / "settings.json"; }
  // What a fresh store reads from the component's file now.
  SettingsStore OnDisk() {
    // Logs to disk_log, so a problem met while checking the file does not add to the error counts
    // taken from the world's log.
    SettingsStore store(file(), disk_log);
    store.Load();
    return store;
  }

  engine::Logger disk_log{{}, false};
  TestWorld world;
};

TEST_F(SettingComponentTest, ChangesAreSavedAtTheEndOfTheFrame) {
  SettingComponent& settings = world.Add<SettingComponent>();
  world.RunFrames(2);
  EXPECT_FALSE(fs::exists(file())) << "nothing changed, nothing written";

  settings.SetBool("showprogress", true);
  settings.SetString("Language", "Korean");
  EXPECT_FALSE(fs::exists(file())) << "not before the frame ends";
  world.RunFrames(1);
  EXPECT_FALSE(settings.store().dirty());
  SettingsStore disk = OnDisk();
  EXPECT_TRUE(disk.GetBool("showprogress"));
  EXPECT_EQ(disk.GetString("Language"), "Korean");
  // The listing must hold nothing else, which also rules out a leftover temporary file.
  EXPECT_EQ(FileNames(world.persistent()), (std::vector<std::string>{"settings.json"}));

  settings.SetInt("level", 3);
  world.RunFrames(1);
  EXPECT_EQ(OnDisk().GetInt("level"), 3);
  EXPECT_EQ(world.log().CountType(LogType::Error), 0) << world.log().Dump();
}

TEST_F(SettingComponentTest, ChangesAreSavedWhenTheComponentGoesBeforeTheFrameEnds) {
  SettingComponent& settings = world.Add<SettingComponent>();
  world.RunFrames(1);
  settings.SetFloat("volume", 0.75f);
  // No frame ends between the change and this call, so the save has to come from the component's
  // own teardown.
  world.engine().Destroy(settings, true);
  EXPECT_EQ(OnDisk().GetFloat("volume"), 0.75f);
}

TEST_F(SettingComponentTest, ChangesMadeBeforeTheFirstFrameSurviveTheEngine) {
  SettingComponent& settings = world.Add<SettingComponent>();
  settings.SetInt("level", 12);
  // Not one frame has run, so neither the end of a frame nor an earlier save can have written the
  // value.
  world.DestroyEngine();
  EXPECT_EQ(OnDisk().GetInt("level"), 12);
}

TEST_F(SettingComponentTest, SettingsPersistIntoTheNextRun) {
  {
    SettingComponent& settings = world.Add<SettingComponent>();
    settings.SetBool("showprogress", true);
    settings.SetInt("level", 4);
    settings.SetFloat("volume", 0.5f);
    settings.SetString("Language", "ChineseTraditional");
    world.RunFrames(1);
  }
  world.Restart();
  SettingComponent& settings = world.Add<SettingComponent>();
  EXPECT_EQ(settings.Count(), 4);
  EXPECT_TRUE(settings.GetBool("showprogress"));
  EXPECT_EQ(settings.GetInt("level"), 4);
  EXPECT_EQ(settings.GetFloat("volume"), 0.5f);
  EXPECT_EQ(settings.GetString("Language"), "ChineseTraditional");
  EXPECT_TRUE(settings.HasSetting("level"));
  EXPECT_TRUE(settings.RemoveSetting("level"));
  world.RunFrames(1);
  EXPECT_FALSE(OnDisk().HasSetting("level"));
  settings.RemoveAllSettings();
  world.RunFrames(1);
  EXPECT_EQ(OnDisk().Count(), 0u);
}

TEST_F(SettingComponentTest, FileNameIsConfigurable) {
  SettingComponent& settings = world.Add<SettingComponent>();
  // Set after Add but before the first setting is touched; the store must not have settled on its
  // file before this point.
  settings.m_FileName = "player.json";
  settings.SetInt("x", 1);
  world.RunFrames(1);
  EXPECT_EQ(FileNames(world.persistent()), (std::vector<std::string>{"player.json"}));
  EXPECT_EQ(settings.store().file(), world.persistent() / "player.json");
}

TEST_F(SettingComponentTest, CorruptFileIsReportedKeptAndDefaultsUsed) {
  fs::create_directories(world.persistent());
  // The array under 'level' spoils the whole file: showprogress is valid and true, yet it reads as
  // false below because nothing is taken from a file with a bad field.
  engine::WriteFileAtomic(file(), R"({"showprogress": true, "level": [1]})");
  SettingComponent& settings = world.Add<SettingComponent>();
  EXPECT_FALSE(settings.GetBool("showprogress"));
  EXPECT_EQ(settings.GetInt("level", 5), 5);
  EXPECT_EQ(world.log().Count(LogType::Error, {file().string(), "field 'level'"}), 1)
      << world.log().Dump();
  EXPECT_EQ(engine::ReadFileText(world.persistent() / "settings.json.corrupt").value_or(""),
            R"({"showprogress": true, "level": [1]})");
  settings.SetInt("level", 2);
  world.RunFrames(1);
  EXPECT_EQ(OnDisk().GetInt("level"), 2);
}

TEST_F(SettingComponentTest, UnwritableFolderIsReportedOncePerChangeAndTheFramesGoOn) {
  // The persistent folder is a regular file: nothing can be saved there.
  testing::TempFolder other;
  const fs::path blocker = other.path() / "persistent";
  engine::WriteFileAtomic(blocker, "not a folder");
  // The blocker stands where this configuration is expected to put its persistent folder, and it
  // is there before the world is built.
  engine::EngineConfig config = testing::TestEngineConfig(other.path());
  TestWorld blocked(config);
  SettingComponent& settings = blocked.Add<SettingComponent>();
  settings.SetInt("level", 1);
  // Five frames end with the change still unsaved, but just one error may appear: the same change
  // is not tried again.
  blocked.RunFrames(5);
  EXPECT_TRUE(blocked.engine().running());
  EXPECT_EQ(settings.GetInt("level"), 1) << "kept in memory";
  EXPECT_EQ(blocked.log().Count(LogType::Error, {"settings not saved"}), 1)
      << "a failed save is not retried every frame\n"
      << blocked.log().Dump();

  settings.SetInt("level", 2);
  blocked.RunFrames(3);
  EXPECT_EQ(blocked.log().Count(LogType::Error, {"settings not saved"}), 2)
      << "a new change is tried again\n"
      << blocked.log().Dump();
  // The value 2 is still unsaved, so the teardown makes a last attempt and logs the third error.
  // The log is read after the engine is gone.
  blocked.DestroyEngine();
  EXPECT_EQ(blocked.log().Count(LogType::Error, {"settings not saved"}), 3)
      << "and once more as the component goes";
}

}  // namespace
}  // namespace hearth::framework

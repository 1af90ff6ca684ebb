/*
 * Checks what an Application tells about the program it runs in, such as platform, folders, exit
 * code and network reachability, and how the Screen takes size changes. The tests build these
 * objects directly from a configuration, without starting an engine. Platform names are read in
 * both directions, by number and by name, so an entry has to be right in both. Requests such as
 * opening an address are checked by reading back what the object recorded.
 */
#include "engine/application.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

TEST(ApplicationTest, PlatformNamesRoundTrip) {
  struct Case {
    RuntimePlatform platform;
    const char* name;
    bool mobile, editor;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, "Android", true, false},
      {RuntimePlatform::IPhonePlayer, "IPhonePlayer", true, false},
      {RuntimePlatform::WindowsPlayer, "WindowsPlayer", false, false},
      {RuntimePlatform::WindowsEditor, "WindowsEditor", false, true},
      {RuntimePlatform::OSXEditor, "OSXEditor", false, true},
      {RuntimePlatform::LinuxEditor, "LinuxEditor", false, true},
      {RuntimePlatform::LinuxPlayer, "LinuxPlayer", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlatformName(c.platform), c.name);
    EXPECT_EQ(PlatformFromName(c.name), c.platform);
    ApplicationConfig config;
    config.platform = c.platform;
    Application app(config);
    EXPECT_EQ(app.platform_name(), c.name);
    EXPECT_EQ(app.isMobilePlatform(), c.mobile);
    EXPECT_EQ(app.isEditor(), c.editor);
  }
  // Names are matched by case, and an unknown one gives no value instead of a default. A number
  // outside the table still prints, as its own digits.
  EXPECT_EQ(PlatformFromName("android"), std::nullopt);
  EXPECT_EQ(PlatformName(static_cast<RuntimePlatform>(99)), "99");
}

// Scripts get the enumeration from the same table; a duplicate name or number would shadow one.
TEST(ApplicationTest, EveryPlatformHasOneNameAndNumber) {
  // Demanding rising numbers rules out two equal ones, and also fixes the table's order. A name
  // used twice would fail in the last check, since the lookup can return only one of the two
  // platforms.
  int previous = -1;
  for (const auto& [platform, name] : AllPlatforms()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_GT(static_cast<int>(platform), previous);
    previous = static_cast<int>(platform);
    EXPECT_EQ(PlatformName(platform), name);
    EXPECT_EQ(PlatformFromName(name), platform);
  }
}

TEST(ApplicationTest, FoldersAreCreatedOnFirstUse) {
  TempFolder folder;
  const EngineConfig config = TestConfig(folder.path());
  Application app(config.application);
  // Building the Application must not create the folder; asking for its path is what does.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "persistent"));
  const std::string persistent = app.persistentDataPath();
  EXPECT_EQ(persistent, (folder.path() / "persistent").generic_string());
  EXPECT_TRUE(std::filesystem::is_directory(persistent));
  EXPECT_TRUE(std::filesystem::is_directory(app.temporaryCachePath()));
  EXPECT_TRUE(std::filesystem::is_directory(app.streamingAssetsPath()));
  EXPECT_EQ(app.dataPath(), (folder.path() / "data").generic_string());
}

TEST(ApplicationTest, QuitKeepsTheFirstExitCode) {
  Application app({});
  EXPECT_FALSE(app.quit_requested());
  app.Quit(2);
  app.Quit(5);
  EXPECT_TRUE(app.quit_requested());
  EXPECT_EQ(app.exit_code(), 2);
}

TEST(ApplicationTest, RequestsAreRecorded) {
  Application app({});
  app.OpenURL("https://example.org/a");
  app.set_internetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(app.opened_urls(), (std::vector<std::string>{"https://example.org/a"}));
  EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);

  Screen screen(1280, 720);
  screen.SetResolution(1920, 1080, false);
  // SetSize does not count as a resolution request: the list below holds the SetResolution call
  // alone.
  screen.SetSize(0, -3);  // a front end reporting nonsense changes nothing
  EXPECT_EQ(screen.width(), 1920);
  EXPECT_EQ(screen.height(), 1080);
  EXPECT_FALSE(screen.fullScreen());
  ASSERT_EQ(screen.resolution_requests().size(), 1u);
  EXPECT_EQ(screen.resolution_requests()[0].width, 1920);
}

}  // namespace
}  // namespace hearth::engine::test

/*
 * Checks what scripts can do through Application: ending the run, and reading facts and folders.
 * Quit requests come either from a probe's callbacks inside a frame or from a chunk run between
 * frames, and both take effect when RunFrame returns false. The exit code and opened addresses are
 * then read back from the engine's own application object.
 */
#include <filesystem>

#include "platform_fixture.h"
#include "script_probe.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformApplicationTest = PlatformTest;

TEST_F(LuaPlatformApplicationTest, QuitEndsTheRunAtTheEndOfTheFrame) {
  auto& probe = engine().CreateObject("Probe").AddComponent<ScriptProbe>(state());
  // The update chunk sets quitAsked right after Quit and the late-update chunk copies it to
  // lateRan. If Quit cut the frame short, lateRan would stay nil instead of true.
  probe.on_update = "Application.Quit(3) quitAsked = true";
  probe.on_late_update = "lateRan = quitAsked";
  EXPECT_FALSE(engine().RunFrame());
  EXPECT_EQ(Eval("return lateRan"), "true");  // the frame ran to its end
  EXPECT_FALSE(engine().running());
  EXPECT_EQ(engine().application().exit_code(), 3);
}

TEST_F(LuaPlatformApplicationTest, QuitWithoutACodeExitsWithZero) {
  Exec("Application.Quit()");
  EXPECT_TRUE(engine().running());  // nothing happens before the frame ends
  EXPECT_FALSE(engine().RunFrame());
  EXPECT_EQ(engine().application().exit_code(), 0);
}

TEST_F(LuaPlatformApplicationTest, FactsAndFolders) {
  static constexpr Case kCases[] = {
      {"platform", "return Application.platform == RuntimePlatform.LinuxPlayer", "true"},
      {"version", "return Application.version", "1.0.0"},
      {"mobile", "return Application.isMobilePlatform", "false"},
      {"editor", "return Application.isEditor", "false"},
      {"batch", "return Application.isBatchMode", "false"},
      {"reachability",
       "return Application.internetReachability == "
       "NetworkReachability.ReachableViaLocalAreaNetwork",
       "true"},
  };
  ExpectCases(kCases);
  const auto root = folder_.path();
  // Expected paths use generic_string, so they are compared with forward slashes, the form scripts
  // are given.
  EXPECT_EQ(Eval("return Application.persistentDataPath"), (root / "persistent").generic_string());
  EXPECT_EQ(Eval("return Application.dataPath"), (root / "data").generic_string());
  EXPECT_EQ(Eval("return Application.temporaryCachePath"), (root / "cache").generic_string());
  EXPECT_EQ(Eval("return Application.streamingAssetsPath"),
            (root / "data/StreamingAssets").generic_string());
  EXPECT_TRUE(std::filesystem::is_directory(root / "persistent"));
  Exec("Application.OpenURL('https://example.com/help')");
  EXPECT_EQ(engine().application().opened_urls(),
            (std::vector<std::string>{"https://example.com/help"}));
}

}  // namespace
}  // namespace hearth::lua::platform::testing

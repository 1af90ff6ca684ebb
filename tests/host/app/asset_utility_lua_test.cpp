// AssetUtility from Lua: every builder with its exact result, byte helpers on Lua strings, and
// SaveFile with its refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/asset_extensions.h"
#include "host/app/asset_utility.h"
#include "host/script_test.h"

namespace hearth {
namespace {

using testing::Snippet;

// Boots the host before each test body, so every test here can call AssetUtility from Lua at once.
class AssetUtilityLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
};

TEST_F(AssetUtilityLuaTest, EveryBuilderGivesTheFullAssetName) {
  // The expected names are joined from this root and the engine's extension constants, so the
  // table follows a changed extension. The plain C++ test of the same builders spells its names
  // out in full.
  const std::string root = "Assets/Game/BuildResources/";
  const std::string tpl = engine::kTemplateExtension;
  const Snippet cases[] = {
      {"GetLuaScriptsPath('ui/login/Main')", root + "Lua/ui/login/Main.bytes"},
      {"GetLaunchLuaScriptsPath('boot')", root + "LaunchLua/boot.bytes"},
      {"GetUIPath('Login')", root + "UI/Prefabs/Login" + tpl},
      {"GetNativeUIPath('loading_1000')", "UI/Prefabs/loading_1000"},
      {"GetEffectPath('hit')", root + "Effect/Prefabs/hit" + tpl},
      {"GetSkeletonPath('boss')", root + "Spines/Prefabs/boss" + tpl},
      {"GetModelsPath('tree')", root + "Models/Prefabs/tree" + tpl},
      {"GetRoleModelsPath('hero')", root + "role/prefebs/hero" + tpl},
      {"GetModelBackgroundPath('bg')", root + "Scene/scene/Res/show_model/bg" + tpl},
      {"GetTimeLinePath('intro')", root + "Scene/scene/Res/show_model/timeline/intro" + tpl},
      {"GetCameraPath('main')", root + "Scene/Camera/main" + tpl},
      {"GetLightPath('sun')", root + "Scene/Light/sun" + tpl},
      {"GetScenePath('town')", root + "Scene/scene/town" + engine::kSceneExtension},
      {"GetPostProcessProfilePath('warm')",
       root + "Scene/scene/Res/post/warm" + engine::kAssetExtension},
      {"GetBehaviorPath('ai')", root + "behavior/ai" + engine::kAssetExtension},
      {"GetDictionaryPath('zh')", root + "Localization/zh.xml"},
      {"GetSoundPath('click.ogg')", root + "Media/click.ogg"},
      {"GetTexturePath('icon.png')", root + "Textures/icon.png"},
      {"GetVideoPath('op')", root + "Videos/op.bytes"},
      {"GetDeVideoPath('op.mp4')", AssetUtility::PersistentDataPath() + "/deVideos/op.mp4"},
      {"GetPreloadFileListPath()", root + "prefilelist.bytes"},
      {"GetLaunchloadFileListPath()", root + "launchfilelist.bytes"},
      {"GetProtoBufPath()", root + "client_gate.pb.bytes"},
  };
  // The table holds just the call, and the prefix is added here: "GetSoundPath('click.ogg')" runs
  // as "return AssetUtility.GetSoundPath('click.ogg')". The call text is also the failure label.
  for (const Snippet& c : cases) {
    EXPECT_EQ(Eval<std::string>(std::string("return AssetUtility.") + c.code), c.expected)
        << c.code;
  }
}

TEST_F(AssetUtilityLuaTest, CleanUTF8BomWorksOnLuaStrings) {
  // The left column is Lua source in raw strings, so Lua decodes the escapes. Its \x takes exactly
  // two hex digits, which makes the second case four bytes: the mark and the character 0. The
  // third case holds a zero byte, so its expected string is given a length of 3; without it the
  // C++ string would end after the brace.
  const Snippet cases[] = {
      {R"("\xEF\xBB\xBF")", "\xEF\xBB\xBF"},  // the mark alone stays
      {R"("\xEF\xBB\xBF0")", "0"},
      {R"("\xEF\xBB\xBF{\0}")", std::string("{\0}", 3)},
      {R"("plain")", "plain"},
      {R"("")", ""},
  };
  // A result has to come back with its full length, zero bytes included, for the third case to
  // match.
  for (const Snippet& c : cases) {
    EXPECT_EQ(Eval<std::string>(std::string("return AssetUtility.CleanUTF8Bom(") + c.code + ")"),
              c.expected)
        << c.code;
  }
}

TEST_F(AssetUtilityLuaTest, SaveFileWritesInsideThePersistentFolderAndSaysWhyItRefuses) {
  // Both saves use one name, so the second has to replace the first. The test makes no notes
  // folder itself; SaveFile has to provide it.
  Exec(
      R"(AssetUtility.SaveFile("notes/today.txt", "first") AssetUtility.SaveFile("notes/today.txt", "second"))");
  std::ifstream file(std::filesystem::path(AssetUtility::PersistentDataPath()) / "notes/today.txt");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "second");

  // Three ways to name something that is no file inside the folder: climbing out, an absolute path
  // and an empty name.
  for (const char* name : {"../escape.txt", "/tmp/escape.txt", ""}) {
    // pcall turns the refusal into a false result and a message. If the save went through, assert
    // would raise inside the chunk, so an accepted name cannot pass unnoticed.
    const std::string message =
        Eval<std::string>(std::string("local ok, e = pcall(AssetUtility.SaveFile, '") + name +
                          "', 'x') assert(not ok) return e");
    // The message has to quote the name as the script gave it, even the empty one, which shows as
    // a pair of quotes.
    EXPECT_NE(message.find(std::string("refusing file name '") + name + "'"), std::string::npos)
        << message;
    EXPECT_NE(message.find("it must stay inside"), std::string::npos) << message;
  }
  // The first bad name, resolved against the persistent folder, points to its parent. Nothing may
  // have been written there in spite of the error.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(AssetUtility::PersistentDataPath()) /
                                       "../escape.txt"));

  // A zero byte would cut the name short and write "nul" instead.
  EXPECT_NE(Eval<std::string>("local ok, e = pcall(AssetUtility.SaveFile, 'nul\\0byte.txt', 'x') "
                              "assert(not ok) return e")
                .find("refusing file name 'nul\\0byte.txt': it contains a zero byte"),
            std::string::npos);
  // Only the part before the zero byte would reach a C-style file call, so a file with this short
  // name is what a missed check would leave.
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(AssetUtility::PersistentDataPath()) / "nul"));
}

// The name link/x has no dots and is not absolute, so a check of its text alone would accept it.
// The refusal has to come from looking at what the folder on disk really is.
TEST_F(AssetUtilityLuaTest, SaveFileDoesNotWriteThroughALinkLeadingOut) {
  const std::filesystem::path persistent = AssetUtility::PersistentDataPath();
  // The target is a sibling of the persistent folder, so a write through the link lands outside
  // it.
  const std::filesystem::path outside = persistent.parent_path() / "outside-of-persistent";
  std::filesystem::create_directories(outside);
  // Nothing has been saved in this test yet, so the folder may not exist, and a link cannot be
  // made in a missing folder.
  std::filesystem::create_directories(persistent);
  std::filesystem::create_directory_symlink(outside, persistent / "link");
  const std::string message = Eval<std::string>(
      "local ok, e = pcall(AssetUtility.SaveFile, 'link/x', 'x') assert(not ok) return e");
  EXPECT_NE(message.find("refusing file name 'link/x': a symbolic link leads it out of"),
            std::string::npos)
      << message;
  EXPECT_FALSE(std::filesystem::exists(outside / "x"));
  // The checks above are non-fatal, so this cleanup runs even when one of them fails.
  std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace hearth

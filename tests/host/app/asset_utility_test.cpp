/*
 * Calls AssetUtility straight from C++, with no script state: path builders, stripping of the byte
 * order mark, and saving into the persistent folder. Builders that take a short name go through
 * one table of function pointers, while fixed names are checked one by one. The persistent folder
 * is static state, so a test sets it with SetPersistentDataPath before calling what depends on it.
 * Saving works on a temporary folder and is judged by what lies on disk afterwards.
 */
#include "host/app/asset_utility.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "support/test_engine.h"

namespace hearth {
namespace {

using Builder = std::string (*)(std::string_view);

// One row per builder. The pointer type admits just functions from a short name to a string, so
// the builders without an argument are tested apart.
struct BuilderCase {
  // Serves as the label of a failed row, since a function pointer would print nothing useful.
  const char* name;
  Builder build;
  const char* expected_for_x;  // with the short name "a/x"
};

// The short name contains a slash to show that subfolders pass through unchanged. Expected names
// are written out in full, so a changed root or extension fails here. With "a/x", the Dictionary
// row gives Localization/a/x.xml, while Sound and Texture add no extension because callers pass
// their own.
TEST(AssetUtilityTest, EveryBuilderInsertsTheShortNameVerbatim) {
  const BuilderCase cases[] = {
      {"Lua", AssetUtility::GetLuaScriptsPath, "Assets/Game/BuildResources/Lua/a/x.bytes"},
      {"LaunchLua", AssetUtility::GetLaunchLuaScriptsPath,
       "Assets/Game/BuildResources/LaunchLua/a/x.bytes"},
      {"UI", AssetUtility::GetUIPath, "Assets/Game/BuildResources/UI/Prefabs/a/x.template"},
      {"NativeUI", AssetUtility::GetNativeUIPath, "UI/Prefabs/a/x"},
      {"Effect", AssetUtility::GetEffectPath,
       "Assets/Game/BuildResources/Effect/Prefabs/a/x.template"},
      {"Skeleton", AssetUtility::GetSkeletonPath,
       "Assets/Game/BuildResources/Spines/Prefabs/a/x.template"},
      {"Models", AssetUtility::GetModelsPath,
       "Assets/Game/BuildResources/Models/Prefabs/a/x.template"},
      {"RoleModels", AssetUtility::GetRoleModelsPath,
       "Assets/Game/BuildResources/role/prefebs/a/x.template"},
      {"ModelBackground", AssetUtility::GetModelBackgroundPath,
       "Assets/Game/BuildResources/Scene/scene/Res/show_model/a/x.template"},
      {"TimeLine", AssetUtility::GetTimeLinePath,
       "Assets/Game/BuildResources/Scene/scene/Res/show_model/timeline/a/x.template"},
      {"Camera", AssetUtility::GetCameraPath, "Assets/Game/BuildResources/Scene/Camera/a/x.template"},
      {"Light", AssetUtility::GetLightPath, "Assets/Game/BuildResources/Scene/Light/a/x.template"},
      {"Scene", AssetUtility::GetScenePath, "Assets/Game/BuildResources/Scene/scene/a/x.scene"},
      {"PostProcess", AssetUtility::GetPostProcessProfilePath,
       "Assets/Game/BuildResources/Scene/scene/Res/post/a/x.asset"},
      {"Behavior", AssetUtility::GetBehaviorPath, "Assets/Game/BuildResources/behavior/a/x.asset"},
      {"Dictionary", AssetUtility::GetDictionaryPath,
       "Assets/Game/BuildResources/Localization/a/x.xml"},
      {"Sound", AssetUtility::GetSoundPath, "Assets/Game/BuildResources/Media/a/x"},
      {"Texture", AssetUtility::GetTexturePath, "Assets/Game/BuildResources/Textures/a/x"},
      {"Video", AssetUtility::GetVideoPath, "Assets/Game/BuildResources/Videos/a/x.bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.build("a/x"), c.expected_for_x) << c.name;
}

TEST(AssetUtilityTest, FixedNamesAndThePersistentVideoPath) {
  EXPECT_EQ(AssetUtility::GetPreloadFileListPath(), "Assets/Game/BuildResources/prefilelist.bytes");
  EXPECT_EQ(AssetUtility::GetLaunchloadFileListPath(),
            "Assets/Game/BuildResources/launchfilelist.bytes");
  EXPECT_EQ(AssetUtility::GetProtoBufPath(), "Assets/Game/BuildResources/client_gate.pb.bytes");
  EXPECT_EQ(AssetUtility::GetNativeUIPath("loading_1000"), "UI/Prefabs/loading_1000");
  // This stays set after the test ends, so later tests that need the folder have to set their own.
  AssetUtility::SetPersistentDataPath("/p");
  EXPECT_EQ(AssetUtility::GetDeVideoPath("intro.mp4"), "/p/deVideos/intro.mp4");
}

// The mark is the three bytes EF BB BF. Three bytes alone come back whole, four bytes lose the
// first three, and an empty input stays empty.
TEST(AssetUtilityTest, CleanUtf8BomStripsOnlyAMarkThatIsFollowedByContent) {
  const engine::Bytes mark{0xEF, 0xBB, 0xBF};
  EXPECT_EQ(AssetUtility::CleanUTF8Bom(mark), mark);
  EXPECT_EQ(AssetUtility::CleanUTF8Bom({0xEF, 0xBB, 0xBF, '0'}), engine::Bytes{'0'});
  EXPECT_EQ(AssetUtility::CleanUTF8Bom({}), engine::Bytes{});
  // The first byte differs, so the two matching bytes after it must not be cut. The extra
  // parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(AssetUtility::CleanUTF8Bom({'a', 0xBB, 0xBF, '0'}), (engine::Bytes{'a', 0xBB, 0xBF, '0'}));
}

TEST(AssetUtilityTest, SaveFileReplacesInsideThePersistentFolderAndRefusesEscapes) {
  // Declared first, so the folder outlives every save and check in the test.
  testing::TempDir dir;
  AssetUtility::SetPersistentDataPath(dir.path().string());
  AssetUtility::SaveFile("saves/slot1.json", "first");
  AssetUtility::SaveFile("saves/slot1.json", "second");
  EXPECT_EQ(engine::ReadFileText(dir.path() / "saves/slot1.json"), "second");
  // The third name goes down one folder and up two, so it ends outside although it starts inside.
  for (const char* bad : {"../outside.txt", "/etc/passwd", "a/../../b", ""}) {
    try {
      AssetUtility::SaveFile(bad, "x");
      // Reached only when SaveFile did not throw. It records the failure and lets the loop go on
      // to the other names.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const engine::FileError& e) {
      EXPECT_NE(std::string(e.what()).find("refusing file name"), std::string::npos) << bad;
    }
  }
  // The first bad name would have landed here, one level above the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "outside.txt"));
  // Nothing but the saved file is left behind (no temporary files).
  int entries = 0;
  // Counts whatever is in the folder, under any name. Two saves to one slot have to leave a count
  // of 1.
  for (const auto& e : std::filesystem::directory_iterator(dir.path() / "saves")) {
    (void)e;
    // The entry itself is not needed; the cast above keeps the compiler from warning about it.
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace hearth

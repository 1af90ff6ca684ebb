// The built-in resources: files of the player's folder found by path without extension, the
// kind chosen among files of one name, decoding by the asset rules, sharing while held, and the
// names and files it refuses.
#include "framework/resource/builtin_resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/files.h"
#include "engine/object_template.h"
#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

// The fixture's tests share one lookup path: Write puts a file under Resources in the test world's
// root and Load asks the engine's own BuiltinResources for it. Of(w.engine()) is called anew on
// each access, so the folder set in SetUp has to stick to the engine's instance.
class BuiltinResourcesTest : public ::testing::Test {
 protected:
  // An explicit folder keeps these tests independent of the current directory; the default one has
  // its own test outside this fixture.
  void SetUp() override { resources().SetFolder(folder()); }
  BuiltinResources& resources() { return BuiltinResources::Of(w.engine()); }
  std::filesystem::path folder() const { return w.root() / "Resources"; }
  void Write(const std::string& file, const std::string& bytes) {
    engine::WriteFileAtomic(folder() / file, bytes);
  }
  // Flattens the Result: a failure gives null and leaves its message in `error`, while a success
  // clears `error`, so a stale message cannot satisfy a later check.
  AssetPtr Load(const std::string& path, std::optional<AssetKind> kind = std::nullopt) {
    Result<AssetPtr> loaded = resources().Load(path, kind);
    error = loaded ? std::string() : loaded.error();
    return loaded.value_or(nullptr);
  }

  testing::TestWorld w;
  std::string error;
};

TEST_F(BuiltinResourcesTest, APathWithoutExtensionFindsTheFileAndDecodesIt) {
  Write("UI/Prefabs/loading_1000.template", R"({"name": "Root"})");
  Write("loading.xml", "<Dictionaries/>");
  const AssetPtr window = Load("UI/Prefabs/loading_1000", AssetKind::ObjectTemplate);
  ASSERT_NE(window, nullptr) << error;
  // The name carries the extension that the lookup found, although the request left it out.
  EXPECT_EQ(window->name(), "UI/Prefabs/loading_1000.template");
  EXPECT_EQ(window->object_template()->root_name(), "Root");
  const AssetPtr dictionary = Load("loading");
  ASSERT_NE(dictionary, nullptr) << error;
  EXPECT_EQ(dictionary->kind(), AssetKind::Text);
  EXPECT_EQ(dictionary->text(), "<Dictionaries/>");
}

TEST_F(BuiltinResourcesTest, TheKindChoosesAmongFilesOfOneNameAndOtherwiseTheFirstByName) {
  Write("MV.txt", "notes");
  // Written second yet first by name, since 'm' sorts before 't'. The Load without a kind below
  // therefore shows that order of writing plays no part.
  Write("MV.mp4", "video");
  EXPECT_EQ(Load("MV", AssetKind::RawBytes)->text(), "video");
  EXPECT_EQ(Load("MV", AssetKind::Text)->text(), "notes");
  EXPECT_EQ(Load("MV")->name(), "MV.mp4");
  // A kind that neither file has yields an error, not a fall-back to the first by name.
  EXPECT_EQ(Load("MV", AssetKind::Texture), nullptr);
  EXPECT_NE(error.find("MV' is not of the kind Texture2D"), std::string::npos) << error;
}

TEST_F(BuiltinResourcesTest, ALoadedResourceIsSharedWhileHeldAndReadAgainAfterwards) {
  Write("tips.bytes", "old");
  AssetPtr first = Load("tips");
  // Compares pointers, not contents: both calls must give the very same asset.
  EXPECT_EQ(Load("tips"), first);
  Write("tips.bytes", "new");
  EXPECT_EQ(Load("tips")->text(), "old") << "held: the same asset";
  // Drops the last holder. The pointers returned by the Loads above were temporaries that died
  // with their statements, so the next Load has to go to the disk.
  first.reset();
  EXPECT_EQ(Load("tips")->text(), "new");
}

// `name` becomes the test's suffix, so it may hold letters and digits only; `error` is a fragment
// to be found in the message.
struct Refusal {
  const char* name;
  std::string path;
  const char* error;
};

class BuiltinResourcesRefusalTest : public BuiltinResourcesTest,
                                    public ::testing::WithParamInterface<Refusal> {};

TEST_P(BuiltinResourcesRefusalTest, NothingLoadsAndTheErrorSaysWhy) {
  Write("broken.template", R"({"name": 5})");
  Write("UI/loading.bytes", "x");
  // Lies one level above the folder, so "../secret" points at a file that does exist and is
  // refused for its path alone.
  engine::WriteFileAtomic(w.root() / "secret.bytes", "secret");
  EXPECT_EQ(Load(GetParam().path), nullptr);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltinResourcesRefusalTest,
    ::testing::Values(Refusal{"Missing", "none", "built-in resource 'none' not found in"},
                      Refusal{"MissingFolder", "Nowhere/none", "'Nowhere/none' not found"},
                      Refusal{"WithExtension", "UI/loading.bytes", "not found"},
                      Refusal{"Empty", "", "empty path"},
                      Refusal{"LeavesTheFolder", "../secret", "../secret"},
                      Refusal{"Absolute", "/etc/passwd", "/etc/passwd"},
                      Refusal{"BrokenTemplate", "broken", "broken.template: name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltinResourcesFolderTest, TheDefaultFolderIsResourcesUnderTheCurrentDirectory) {
  testing::TestWorld w;
  BuiltinResources& resources = BuiltinResources::Of(w.engine());
  EXPECT_EQ(resources.folder(), BuiltinResources::kDefaultFolder);
  engine::WriteFileAtomic(w.root() / "Resources" / "tips.bytes", "here");
  // The current directory belongs to the whole process. It is put back before the first assertion,
  // because a failing ASSERT returns at once and would leave later tests in this world's folder.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(w.root());
  const Result<AssetPtr> tips = resources.Load("tips", std::nullopt);
  std::filesystem::current_path(was);
  ASSERT_TRUE(tips) << tips.error();
  ASSERT_NE(*tips, nullptr);
  EXPECT_EQ((*tips)->text(), "here");
}

}  // namespace
}  // namespace hearth::framework

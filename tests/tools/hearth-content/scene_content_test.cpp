// Scenes in built content: the content build ships a ".scene" file like any asset, and the scene
// manager loads it, with the assets its objects name, from the editor view, from the package
// folder's packs and from packs updated from the server folder; a scene file that is not JSON
// fails the build naming the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>

#include "engine/files.h"
#include "framework/resource/content_layout.h"
#include "framework/scene/scene_test_world.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "hearth-serve/dev_content_server.h"

namespace hearth::tools {
namespace {

using framework::ResourceMode;
using framework::testing::SceneCounts;
using framework::testing::SceneTestWorld;

const std::string kSceneContentRoot = "Assets/Game/BuildResources/";

// Each test gets a fresh temporary tree. The game sources and build.json go in, Build turns them
// into out/, and Prepare points a world's resource manager at the part of out/ that its mode
// reads. Build has to run before Prepare, which relies on its results.
class SceneContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // build.json names this same key file for signing, so the key kept here has to come from the
    // Generate call that wrote it. Prepare hands it to each world for checking the version list.
    public_key = KeyFile::Generate(dir.path() / "keys/content.key", false);
    Source("Lua/main.lua", "print('main')");
    Source("Res/bark.bytes", "bark");
    Source("Res/leaf.bytes", "leaf");
    Source("Scene/scene/Forest.scene",
           R"({"name": "Forest", "objects": [)" +
               SceneTestWorld::Holder("Oak", kSceneContentRoot + "Res/bark.bytes") + "," +
               SceneTestWorld::Holder("Bush", kSceneContentRoot + "Res/leaf.bytes") + "]}");
    engine::WriteFileAtomic(dir.path() / "build.json",
                            R"({"headerName": "SCENELUA", "keyText": "scene-key-16char",
                                "platforms": ["and"], "appVersion": "1.0.0",
                                "signingKeyFile": "keys/content.key",
                                "updateUrl": "http://cdn.invalid/game"})");
  }
  void Source(const std::string& below, const std::string& text) {
    engine::WriteFileAtomic(dir.path() / "game" / kSceneContentRoot / below, text);
  }
  BuildReport Build() {
    return ContentBuilder(dir.path() / "game", BuildConfig::Load(dir.path() / "build.json"), out())
        .Build();
  }
  std::filesystem::path out() const { return dir.path() / "out"; }

  // Puts the world's resource manager in `mode` over the build, ready to load.
  void Prepare(SceneTestWorld& w, ResourceMode mode) {
    framework::ResourceComponent& r = w.resources();
    r.m_ResourceMode = static_cast<int>(mode);
    r.m_EditorAssetRoot = (out() / ContentBuilder::kEditorFolder).string();
    r.m_ReadOnlyPath = (out() / ContentBuilder::kPackageFolder).string();
    r.m_ReadWritePath = (dir.path() / "device").string();
    r.m_VersionListPublicKey = public_key;
    // The editor view needs no init callback here, so there is nothing to wait for.
    if (mode == ResourceMode::Editor) return;
    bool ready = false;
    if (mode == ResourceMode::Package) {
      r.InitResources([&] { ready = true; });
    } else {
      // Replaces the package path set above with a folder the fixture never fills, so the assets
      // have to come from the server.
      r.m_ReadOnlyPath = (dir.path() / "empty").string();
      // Held by the fixture and not by this branch, because the update still needs it while
      // RunUntil steps the world below.
      server = std::make_unique<DevContentServer>(out() / ContentBuilder::kServerFolder);
      r.SetUpdatePrefixUri(server->BaseUrl());
      UpdateFromServer(w, ready);
    }
    ASSERT_TRUE(w.RunUntil([&] { return ready; }));
  }

  // Runs the update as a chain, each step started from the callback of the one before: version
  // list, check, then download. The callbacks may run after this function has returned, which is
  // why the flag they set belongs to Prepare.
  void UpdateFromServer(SceneTestWorld& w, bool& ready) {
    framework::ResourceComponent& r = w.resources();
    // The lengths and hashes come from the build's own version file on disk. App version 1.0.0 in
    // build.json becomes 1_0_0 in the file's name.
    const auto file =
        engine::ReadFileText(out() / ContentBuilder::kServerFolder /
                             framework::ContentLayout::VersionFileName("and", "1_0_0"));
    rapidjson::Document v;
    v.Parse(file.value_or("").c_str());
    ASSERT_TRUE(v.IsObject());
    r.UpdateVersionList(
        v["VersionListLength"].GetInt(), v["VersionListHashCode"].GetInt(),
        v["VersionListZipLength"].GetInt(), v["VersionListZipHashCode"].GetInt(),
        [&](const std::string&, const std::string&) {
          r.CheckResources([&](int, int, int, std::int64_t, std::int64_t) {
            r.UpdateResources([&](bool ok) {
              EXPECT_TRUE(ok);
              ready = true;
            });
          });
        },
        [&](const std::string&, const std::string& error) {
          ADD_FAILURE() << error;
          // Ends the wait in Prepare at once. The failure is already recorded, and without this
          // RunUntil would go on waiting for a flag that nothing sets.
          ready = true;
        });
  }

  framework::testing::TempFolder dir;
  std::string public_key;
  // Declared after dir, so it is destroyed first and does not outlive the folder it serves.
  std::unique_ptr<DevContentServer> server;
};

// One build serves all three modes, but each mode gets a new world, so no loaded asset or
// reference count carries over to the next.
TEST_F(SceneContentTest, ABuiltSceneLoadsAndUnloadsInEveryResourceMode) {
  const BuildReport report = Build();
  // SetUp writes four sources: the script, two byte assets and the scene.
  EXPECT_GE(report.assets, 4);
  const std::string forest = kSceneContentRoot + "Scene/scene/Forest.scene";
  for (const ResourceMode mode :
       {ResourceMode::Editor, ResourceMode::Package, ResourceMode::Updatable}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SceneTestWorld w;
    Prepare(w, mode);
    w.world().RunFrames(1);
    // Taken after one frame and before the load, as the level the counts must return to once the
    // scene is unloaded.
    const SceneCounts before = w.Counts();

    w.scenes().LoadScene(forest, std::string("ud"));
    ASSERT_TRUE(w.Settle());
    ASSERT_TRUE(w.scenes().SceneIsLoaded(forest)) << w.world().log().Dump();
    EXPECT_EQ(w.events().back(), "loaded:Forest:ud");
    engine::Scene* scene = w.scenes().GetScene(forest);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rootCount(), 2);
    // Oak comes first in the scene's JSON, so root 0 must hold bark and not leaf.
    auto* oak = scene->GetRootGameObjects()[0]->GetComponent<framework::testing::AssetHolder>();
    ASSERT_NE(oak, nullptr);
    ASSERT_NE(oak->asset(), nullptr);
    EXPECT_EQ(oak->asset()->text(), "bark");
    EXPECT_EQ(w.resources().ReferenceCount(kSceneContentRoot + "Res/bark.bytes"), 3);

    w.scenes().UnloadScene(forest);
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(w.Counts(), before);
    // Only the Updatable pass makes a server. In the other two this resets a null pointer, which
    // does nothing.
    server.reset();
  }
}

TEST_F(SceneContentTest, ASceneFileThatIsNotJsonFailsTheBuildNamingTheFile) {
  // The text stops inside the objects array. The valid Forest.scene is still in the tree, so the
  // message has to pick out the right file.
  Source("Scene/scene/Broken.scene", R"({"name": "Broken", "objects": [)");
  try {
    Build();
    FAIL() << "built";
  } catch (const BuildError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Broken.scene"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("not valid JSON"));
  }
}

}  // namespace
}  // namespace hearth::tools

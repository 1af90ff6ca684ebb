// Navigation meshes in the content build: scenes whose surfaces name a missing (or stale)
// ".navmesh" get it baked into the build; `hearth-content navmesh` bakes one file.
#include "hearth-content/nav_mesh_baker.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/navigation.h"
#include "framework/resource/asset_decoder.h"
#include "hearth-content/build_config.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "support/test_engine.h"

namespace hearth::tools {
namespace {

const std::string kNavRoot = "Assets/Game/BuildResources/";
const std::string kForestMesh = kNavRoot + "Scene/scene/Forest.navmesh";

// Ground with a wall across it; the scene also holds a component the bake does not know.
std::string ForestScene(const std::string& nav_mesh_data = kForestMesh) {
  return R"({"name": "Forest", "objects": [
    {"name": "Director", "components": [{"type": "LuaComponent", "script": "forest"}]},
    {"name": "Level", "position": [100, 0, 0],
     "components": [{"type": "NavMeshSurface", "navMeshData": ")" +
         nav_mesh_data + R"(", "cellSize": 0.2, "agentRadius": 0.4}],
     "children": [
       {"name": "Ground", "position": [0, -0.1, 0],
        "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
       {"name": "Wall", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "size": [2, 2, 12]}]}]}]})";
}

std::shared_ptr<engine::NavMeshData> Load(const engine::Bytes& bytes) {
  auto data = engine::NavMeshData::FromBytes(bytes, "baked");
  if (!data) throw std::runtime_error(data.error());
  return *data;
}

// The path across the wall in the baked mesh (placed in world space: the level sits at x 100).
engine::NavMeshPath PathAcross(const std::shared_ptr<engine::NavMeshData>& data) {
  hearth::testing::TempDir dir;
  auto engine = hearth::testing::MakeTestEngine(dir.path());
  engine::Navigation nav(*engine);
  nav.AddNavMeshData(data);
  engine::NavMeshPath path;
  nav.CalculatePath({95, 0, 0}, {105, 0, 0}, -1, path);
  return path;
}

TEST(NavMeshBakerTest, BakesTheScenesSurfaceInWorldSpace) {
  EXPECT_EQ(NavMeshBaker::NamedMeshes(ForestScene()), std::vector<std::string>{kForestMesh});
  EXPECT_TRUE(NavMeshBaker::NamedMeshes(ForestScene("Assets/x.bytes")).empty());
  const auto baked = NavMeshBaker::Bake(ForestScene(), "Forest.scene");
  ASSERT_EQ(baked.size(), 1u);
  EXPECT_EQ(baked[0].asset_name, kForestMesh);
  EXPECT_EQ(baked[0].surface, "Level");
  const engine::NavMeshPath path = PathAcross(Load(baked[0].bytes));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);  // around the wall
}

TEST(NavMeshBakerTest, SubcommandWritesOneFileAndRefusesBadScenes) {
  hearth::testing::TempDir dir;
  engine::WriteFileAtomic(dir.path() / "Forest.scene", ForestScene());
  const BakedNavMesh baked =
      NavMeshBaker::BakeFile(dir.path() / "Forest.scene", dir.path() / "out/Forest.navmesh");
  auto bytes = engine::ReadFileBytes(dir.path() / "out/Forest.navmesh");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, baked.bytes);
  EXPECT_GT(Load(*bytes)->polygonCount(), 0);

  const struct {
    const char* what;
    std::string json;
    const char* message;
  } cases[] = {
      {"not JSON", "{", "not a scene"},
      {"no surface", R"({"name": "S", "objects": [{"name": "A"}]})", "no NavMeshSurface"},
      {"nothing to walk on",
       R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "NavMeshSurface"}]}]})",
       "no geometry"},
      {"bad field",
       R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "BoxCollider",
          "size": "big"}]}]})",
       "size"},
  };
  for (const auto& c : cases) {
    engine::WriteFileAtomic(dir.path() / "Bad.scene", c.json);
    try {
      NavMeshBaker::BakeFile(dir.path() / "Bad.scene", dir.path() / "Bad.navmesh");
      ADD_FAILURE() << c.what;
    } catch (const BuildError& e) {
      EXPECT_NE(std::string(e.what()).find("Bad.scene"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Bad.navmesh"));
}

class NavMeshContentBuildTest : public ::testing::Test {
 public:
  void SetUp() override {
    KeyFile::Generate(dir.path() / "keys/content.key", false);
    engine::WriteFileAtomic(dir.path() / "build.json", R"({"headerName": "HEARTHLUA",
        "keyText": "k3y-text-Of-16ch", "platforms": ["and"], "appVersion": "1.0.0",
        "signingKeyFile": "keys/content.key", "updateUrl": "http://cdn.invalid/game"})");
    Source("Lua/main.lua", "print('main')");
    // The ground on a layer and with a tag of the game's own.
    engine::WriteFileAtomic(dir.path() / "game/project-settings.json",
                            R"({"layers": {"9": "Terrain"}, "tags": ["Tree"]})");
    Source("Scene/scene/Forest.scene", GameScene());
  }
  static std::string GameScene() {
    std::string scene = ForestScene();
    const std::string ground = R"("name": "Ground",)";
    scene.replace(scene.find(ground), ground.size(),
                  ground + R"( "layer": "Terrain", "tag": "Tree",)");
    return scene;
  }
  void Source(const std::string& below, const std::string& text) {
    engine::WriteFileAtomic(dir.path() / "game" / kNavRoot / below, text);
  }
  BuildReport Build() {
    return ContentBuilder(dir.path() / "game", BuildConfig::Load(dir.path() / "build.json"),
                          dir.path() / "out")
        .Build();
  }
  engine::Bytes Shipped(const std::string& name) {
    return engine::ReadFileBytes(dir.path() / "out" / ContentBuilder::kEditorFolder / name)
        .value_or(engine::Bytes{});
  }
  hearth::testing::TempDir dir;
};

TEST_F(NavMeshContentBuildTest, BakesMissingAndStaleMeshesOnly) {
  // Missing from the tree: baked into the build, the tree left alone.
  BuildReport report = Build();
  EXPECT_EQ(report.navmeshes_baked, 1);
  const engine::Bytes baked = Shipped(kForestMesh);
  ASSERT_FALSE(baked.empty());
  EXPECT_EQ(PathAcross(Load(baked)).status, engine::NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "game" / kForestMesh));
  // The player's decoder takes it as a navigation mesh.
  EXPECT_EQ(framework::AssetDecoder::KindOf(kForestMesh, baked), framework::AssetKind::NavMesh);

  // A prebuilt file newer than the scene ships as it is (here: one baked without the wall).
  std::string open_scene = ForestScene();
  const std::string wall_at = R"("position": [0, 1, 0])";
  open_scene.replace(open_scene.find(wall_at), wall_at.size(), R"("position": [0, 1, 60])");
  const auto open = NavMeshBaker::Bake(open_scene, "Open.scene");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  engine::Bytes prebuilt = open[0].bytes;
  engine::WriteFileAtomic(dir.path() / "game" / kForestMesh,
                          std::string(prebuilt.begin(), prebuilt.end()));
  report = Build();
  EXPECT_EQ(report.navmeshes_baked, 0);
  EXPECT_EQ(Shipped(kForestMesh), prebuilt);
  EXPECT_EQ(PathAcross(Load(Shipped(kForestMesh))).corners.size(), 2u);  // no wall in it

  // The scene changed after it: baked again.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Source("Scene/scene/Forest.scene", GameScene());
  report = Build();
  EXPECT_EQ(report.navmeshes_baked, 1);
  EXPECT_NE(report.ToText().find("navigation meshes baked: 1"), std::string::npos);
}

// Scenes put their objects on the game's own layers (project-settings.json beside Assets/), and
// surfaces pick their geometry by those layers: the bake knows them, in the build and the
// subcommand alike. Only the ground is on "Ground" here, so the wall is no obstacle.
TEST_F(NavMeshContentBuildTest, BakesWithTheGamesOwnLayers) {
  engine::WriteFileAtomic(dir.path() / "game/project-settings.json",
                          R"({"layers": {"8": "Ground"}})");
  const std::string scene = R"({"name": "Forest", "objects": [
    {"name": "Level", "position": [100, 0, 0],
     "components": [{"type": "NavMeshSurface", "navMeshData": ")" +
                            kForestMesh + R"(", "layerMask": 256, "agentRadius": 0.4}],
     "children": [
       {"name": "Ground", "layer": "Ground", "position": [0, -0.1, 0],
        "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
       {"name": "Wall", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "size": [2, 2, 12]}]}]}]})";
  Source("Scene/scene/Forest.scene", scene);
  ASSERT_EQ(Build().navmeshes_baked, 1);
  const engine::NavMeshPath built = PathAcross(Load(Shipped(kForestMesh)));
  EXPECT_EQ(built.status, engine::NavMeshPathStatus::PathComplete);
  EXPECT_EQ(built.corners.size(), 2u);  // straight through where the wall stands

  const std::filesystem::path file = dir.path() / "game" / kNavRoot / "Scene/scene/Forest.scene";
  const BakedNavMesh baked = NavMeshBaker::BakeFile(file, dir.path() / "Forest.navmesh");
  EXPECT_EQ(PathAcross(Load(baked.bytes)).corners.size(), 2u);

  engine::WriteFileAtomic(dir.path() / "game/project-settings.json", R"({"layers": {"3": "x"}})");
  try {
    Build();
    ADD_FAILURE() << "built with bad settings";
  } catch (const BuildError& e) {
    EXPECT_NE(std::string(e.what()).find("project-settings.json"), std::string::npos) << e.what();
  }
}

TEST_F(NavMeshContentBuildTest, ADamagedPrebuiltMeshFailsTheBuild) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Source("Scene/scene/Forest.navmesh", "HNAV but not really a mesh, just some text");
  try {
    Build();
    ADD_FAILURE() << "built";
  } catch (const BuildError& e) {
    EXPECT_NE(std::string(e.what()).find("Forest.navmesh"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hearth::tools

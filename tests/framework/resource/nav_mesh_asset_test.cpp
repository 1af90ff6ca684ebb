// ".navmesh" assets through the real resource manager (editor mode over a source tree): a
// NavMeshSurface's navMeshData field loads one (held while the surface lives), and a damaged
// file is refused naming it.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/object_template.h"
#include "framework/core/component_types.h"
#include "framework/resource/asset_decoder.h"
#include "framework/resource/resource_test_world.h"

namespace hearth::framework {
namespace {

// Serves as the path below the source tree, the value in the template and the key for the
// reference count, so all three have to use this exact spelling.
const std::string kNavAsset = "Assets/Game/BuildResources/Scene/scene/Forest.navmesh";

class NavMeshAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mode and root have to be set before Instantiate, which is where the asset gets loaded.
    w.resources().m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    w.resources().m_EditorAssetRoot = tree().string();
    // Needed before a template is parsed, since the type "NavMeshSurface" is looked up in these
    // factories.
    RegisterComponentTypes(engine().factories());
    // Two triangles of ground, 10 x 10.
    auto data = engine::BuildNavMesh({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}},
                                     {0, 3, 2, 0, 2, 1}, engine::NavMeshBuildSettings{});
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on empty
    // bytes.
    ASSERT_TRUE(data) << data.error();
    // Only the serialized form is kept. The built mesh goes away with SetUp, so a mesh found later
    // must have come from the file.
    bytes = (*data)->ToBytes();
  }
  engine::Engine& engine() { return w.world().engine(); }
  std::filesystem::path tree() const { return w.world().root() / "tree"; }
  void Write(const engine::Bytes& b) {
    engine::WriteFileAtomic(tree() / kNavAsset, std::string(b.begin(), b.end()));
  }
  // Builds a level with one surface naming the asset. The parsed template leaves scope on return,
  // while the object returned by reference lives on in the engine until destroyed.
  engine::SceneObject& Instantiate() {
    const std::string json = R"({"name": "Level", "components": [{"type": "NavMeshSurface",
        "navMeshData": ")" + kNavAsset +
                             R"("}]})";
    auto tmpl = engine::ObjectTemplate::Parse(json, "level.template", engine().factories(),
                                              engine().layers());
    return tmpl->Instantiate(engine());
  }
  engine::Bytes bytes;
  testing::ResourceTestWorld w;
};

TEST_F(NavMeshAssetTest, TheFieldLoadsTheMeshAndHoldsItWhileTheSurfaceLives) {
  Write(bytes);
  engine::SceneObject& level = Instantiate();
  auto* surface = level.GetComponent<engine::NavMeshSurface>();
  ASSERT_TRUE(surface && surface->navMeshData());
  EXPECT_EQ(surface->navMeshDataName(), kNavAsset);
  EXPECT_EQ(w.resources().ReferenceCount(kNavAsset), 1);
  engine::NavMeshHit hit;
  // The point hovers half a unit above the middle of the ground, so a hit requires the loaded mesh
  // to have been added to the engine's navigation.
  EXPECT_TRUE(engine().navigation().SamplePosition({5, 0.5f, 5}, hit, 1, -1));
  // The counts are read right after this call with no frame in between, so the release must be
  // complete when it returns.
  engine().Destroy(level, true);
  EXPECT_EQ(w.resources().ReferenceCount(kNavAsset), 0);
  EXPECT_EQ(engine().navigation().navMeshCount(), 0);
}

TEST_F(NavMeshAssetTest, ADamagedFileIsRefusedNamingIt) {
  engine::Bytes damaged = bytes;
  // Drops the last ten bytes: the beginning is still that of a genuine mesh, and only the end is
  // missing.
  damaged.resize(damaged.size() - 10);
  try {
    // Called directly to see the exception; through the component the same failure shows only as
    // absent data.
    AssetDecoder::Decode(kNavAsset, damaged, engine().factories(), engine().layers());
    // Not fatal, so the component half below runs even if this one fails.
    ADD_FAILURE() << "decoded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(kNavAsset), std::string::npos) << e.what();
  }
  Write(damaged);
  engine::SceneObject& level = Instantiate();
  auto* surface = level.GetComponent<engine::NavMeshSurface>();
  // The object and its component are still created; a bad asset costs only the mesh, and leaves
  // neither a registered mesh nor a held reference.
  ASSERT_TRUE(surface);
  EXPECT_FALSE(surface->navMeshData());
  EXPECT_EQ(engine().navigation().navMeshCount(), 0);
  EXPECT_EQ(w.resources().ReferenceCount(kNavAsset), 0);
}

}  // namespace
}  // namespace hearth::framework

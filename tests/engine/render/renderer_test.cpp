/*
 * Drives trails, meshes and skinned renderers through small scenes and compares the results with
 * values worked out by hand. The trail tests share a fixture that moves an object from its Update
 * callback, so a trail changes only as the engine runs frames, and a bool owned by the test
 * switches the motion off. The mesh validation cases all start from the same valid quad, apply one
 * edit and look for a fragment of the error text. The remaining tests build their own data: a
 * single triangle for bounds and normals, and a two-bone chain for skinning.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/render/mesh.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

class TrailTest : public EngineTest {
 protected:
  // An object moving one unit along x in every Update, with a trail of 0.1 s (five frames).
  TrailRenderer& MovingTrail(bool* moving) {
    // The callback reads the bool through the pointer in each Update, so a test can stop the
    // object between two frames. The bool therefore has to outlive every frame that is run.
    Recorder& mover = MakeRecorded("Comet");
    mover.on_update = [moving](Recorder& r) {
      if (*moving) r.transform().Translate({1, 0, 0});
    };
    auto& trail = mover.scene_object().AddComponent<TrailRenderer>();
    trail.set_time(0.1f);
    return trail;
  }
};

TEST_F(TrailTest, RecordsWhileMovingAndAgesPointsOut) {
  bool moving = true;
  TrailRenderer& trail = MovingTrail(&moving);
  for (int i = 0; i < 3; ++i) engine().RunFrame();
  ASSERT_EQ(trail.positionCount(), 3);
  // Index 0 is the oldest point. The object has already moved when its point is taken, so the
  // first one lies at x = 1, not at the origin.
  EXPECT_EQ(trail.GetPosition(0), Vector3(1, 0, 0));
  EXPECT_EQ(trail.GetPosition(2), Vector3(3, 0, 0));

  for (int i = 0; i < 7; ++i) engine().RunFrame();
  // Only the last five frames' points are younger than 0.1 s.
  ASSERT_EQ(trail.positionCount(), 5);
  // Ten frames have run, so the object is at x = 10, and the points at 1 to 5 have aged out from
  // the front.
  EXPECT_EQ(trail.GetPosition(0), Vector3(6, 0, 0));
  EXPECT_EQ(trail.GetPosition(4), Vector3(10, 0, 0));

  moving = false;
  // The resting object adds no point while the one at x = 6 expires, which leaves 7 to 10. The
  // next four frames remove those one by one.
  engine().RunFrame();
  EXPECT_EQ(trail.positionCount(), 4);
  for (int i = 0; i < 4; ++i) engine().RunFrame();
  EXPECT_EQ(trail.positionCount(), 0);
  for (int i = 0; i < 10; ++i) engine().RunFrame();
  EXPECT_EQ(trail.positionCount(), 0);  // a resting object adds nothing
}

TEST_F(TrailTest, ClearEmptiesAndTheTrailStartsAgainWhereTheObjectIs) {
  bool moving = true;
  TrailRenderer& trail = MovingTrail(&moving);
  for (int i = 0; i < 4; ++i) engine().RunFrame();
  // Clear also lets a resting object leave a point again: one appears at x = 4 in the next frame.
  // A trail that was emptied by age alone stays empty under a resting object, as the test above
  // shows.
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  moving = false;
  engine().RunFrame();
  ASSERT_EQ(trail.positionCount(), 1);
  EXPECT_EQ(trail.GetPosition(0), Vector3(4, 0, 0));

  // Small moves below minVertexDistance add nothing; not emitting adds nothing.
  trail.Clear();
  trail.set_minVertexDistance(2);
  moving = true;
  // The first frame moves to x = 5 and puts down the first point after the clear, whatever the
  // minimum distance. The second reaches x = 6, only 1 away from that point and below the limit of
  // 2.
  engine().RunFrame();
  engine().RunFrame();
  EXPECT_EQ(trail.positionCount(), 1);
  trail.set_emitting(false);
  // The object travels five more units, well over the minimum distance, so only the emitting flag
  // holds new points back. Meanwhile the one existing point grows too old.
  for (int i = 0; i < 5; ++i) engine().RunFrame();
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(TrailTest, AutodestructRemovesTheObjectOnceTheTrailRanOut) {
  bool moving = true;
  TrailRenderer& trail = MovingTrail(&moving);
  trail.set_autodestruct(true);
  // The trail goes away together with its object, so the test watches a handle and leaves the
  // trail reference alone after the last frame.
  const Handle<SceneObject> comet(&trail.scene_object());
  engine().RunFrame();
  moving = false;
  // At 0.02 s a frame the single point is 0.08 s old here, still inside the 0.1 s. The next frame
  // takes it to the limit, and the object is gone by the time that RunFrame returns.
  for (int i = 0; i < 4; ++i) engine().RunFrame();
  EXPECT_FALSE(comet.IsNull());
  engine().RunFrame();
  EXPECT_TRUE(comet.IsNull());
}

// One edit to a valid quad, with the fragment that the validation error must contain.
struct MeshCase {
  const char* name;
  std::function<void(Mesh&)> edit;
  const char* expected;  // "" for a valid mesh
};

class MeshValidateTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshValidateTest, ChecksTheArraysAgree) {
  Mesh mesh("quad");
  // Four vertices, two triangles and two bind poses, with no normals or bone weights. The unedited
  // quad has to pass, so those two arrays may be left empty.
  mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  mesh.set_triangles({0, 1, 2, 0, 2, 3});
  mesh.set_bindposes({Matrix4x4(1), Matrix4x4(1)});
  GetParam().edit(mesh);
  auto valid = mesh.Validate();
  if (std::string(GetParam().expected).empty()) {
    // The streamed error() is evaluated only when the expectation fails, which is when there is an
    // error to read.
    EXPECT_TRUE(valid.has_value()) << valid.error();
  } else {
    ASSERT_FALSE(valid.has_value());
    EXPECT_NE(valid.error().find(GetParam().expected), std::string::npos) << valid.error();
    EXPECT_NE(valid.error().find("quad"), std::string::npos) << valid.error();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeshValidateTest,
    ::testing::Values(MeshCase{"valid", [](Mesh&) {}, ""},
                      MeshCase{"valid_skinned",
                               [](Mesh& m) {
                                 BoneWeight w;
                                 // Bone 1 is the last one that two bind poses allow, and there is
                                 // one weight entry for each of the four vertices.
                                 w.boneIndex = {1, 0, 0, 0};
                                 w.weight = {1, 0, 0, 0};
                                 m.set_boneWeights(std::vector<BoneWeight>(4, w));
                               },
                               ""},
                      MeshCase{"normals_short",
                               [](Mesh& m) {
                                 m.set_normals({{0, 0, 1}});
                               },
                               "1 normals for 4"},
                      MeshCase{"index_past_end",
                               [](Mesh& m) {
                                 // The valid indices are 0 to 3, so 4 is the first one out of
                                 // range.
                                 m.set_triangles({0, 1, 4});
                               },
                               "past the 4"},
                      MeshCase{"not_triangles",
                               [](Mesh& m) {
                                 m.set_triangles({0, 1});
                               },
                               "multiple of 3"},
                      MeshCase{"bone_past_bindposes",
                               [](Mesh& m) {
                                 BoneWeight w;
                                 // Index 2 is the first past the two bind poses; compare the valid
                                 // case, which uses 1.
                                 w.boneIndex = {2, 0, 0, 0};
                                 w.weight = {1, 0, 0, 0};
                                 m.set_boneWeights(std::vector<BoneWeight>(4, w));
                               },
                               "names bone 2 of 2"},
                      MeshCase{"negative_weight",
                               [](Mesh& m) {
                                 BoneWeight w;
                                 w.weight = {-0.5f, 0, 0, 0};
                                 m.set_boneWeights(std::vector<BoneWeight>(4, w));
                               },
                               "negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, BoundsFollowTheVerticesAndNormalsComeFromTheFaces) {
  Mesh mesh;
  mesh.set_vertices({{-1, 0, 2}, {3, 0, 2}, {3, 4, 2}});
  // The corners are (-1, 0, 2) and (3, 4, 2). The box has no depth in z, yet a point at exactly z
  // = 2 counts as inside.
  EXPECT_EQ(mesh.bounds().center, Vector3(1, 2, 2));
  EXPECT_EQ(mesh.bounds().size(), Vector3(4, 4, 0));
  EXPECT_TRUE(mesh.bounds().Contains({0, 1, 2}));
  EXPECT_FALSE(mesh.bounds().Contains({0, 1, 3}));
  mesh.set_triangles({0, 1, 2});
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals().size(), 3u);
  // The edges from vertex 0 are (4, 0, 0) and (4, 4, 0). Their cross product is (0, 0, 16), which
  // normalizes to +z; the opposite winding would give -z.
  EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, 1));
}

TEST_F(EngineTest, SkinnedRendererSkinsWithBonesAndToleratesADestroyedOne) {
  auto mesh = std::make_shared<Mesh>();
  mesh->set_bindposes({Matrix4x4(1), Matrix4x4(1)});
  SceneObject& body = engine().CreateObject("Body");
  SceneObject& hip = engine().CreateObject("Hip", &body.transform());
  SceneObject& knee = engine().CreateObject("Knee", &hip.transform());
  knee.transform().set_localPosition({0, -1, 0});
  auto& skin = body.AddComponent<SkinnedMeshRenderer>();
  skin.set_sharedMesh(mesh);
  skin.set_bones({Handle<Transform>(&hip.transform()), Handle<Transform>(&knee.transform())});
  skin.set_rootBone(&hip.transform());
  EXPECT_EQ(skin.rootBone(), &hip.transform());
  // Index [3] picks the translation part of the matrix. The bind pose is the identity and the hip
  // is not moved, so the knee's local offset comes through unchanged.
  EXPECT_EQ(skin.BoneMatrices()[1][3], Vector4(0, -1, 0, 1));

  engine().Destroy(knee, true);
  const auto matrices = skin.BoneMatrices();
  // The destroyed bone keeps its slot and yields an identity matrix. Dropping the slot would shift
  // later bones and make the bone indices in the mesh point at the wrong ones.
  ASSERT_EQ(matrices.size(), 2u);
  EXPECT_EQ(matrices[1], Matrix4x4(1));
  EXPECT_TRUE(skin.bones()[1].IsNull());
}

}  // namespace
}  // namespace hearth::engine::test

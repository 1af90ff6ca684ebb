// glTF models into ModelData and onto a real engine: the demo hero's skeleton, bind poses and
// clips, a pose sampled at a time, the binary container, and refusals naming file and path.
#include "engine/model/gltf_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/animation/animator.h"
#include "engine/engine_fixture.h"
#include "engine/model/model_builder.h"
#include "engine/render/renderer.h"

namespace hearth::engine::test {
namespace {

// Built from the source folder the build passes in, so the model is found whatever the working
// directory is.
const std::string kHeroModelFile =
    std::string(HEARTH_SOURCE_DIR) + "/demo/Assets/Game/BuildResources/Models/hero.gltf";
const std::string kPropModelFile =
    std::string(HEARTH_SOURCE_DIR) + "/demo/Assets/Game/BuildResources/Models/prop.gltf";

// Records the loader's message as a failure and returns null without stopping the test, so callers
// must assert the result before using it.
std::shared_ptr<const ModelData> LoadModelOrFail(const std::string& path) {
  auto model = LoadGltfFile(path);
  if (!model) ADD_FAILURE() << model.error();
  return model ? *model : nullptr;
}

void ExpectNearModel(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Valid only for a rotation purely about X, where x = sin(a/2) and w = cos(a/2). For 30 degrees
// atan2 gives 15, which is doubled.
float AngleAboutX(Quaternion q) {
  return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

TEST(GltfLoader, HeroHasSkeletonBindPosesMaterialsAndClips) {
  auto hero = LoadModelOrFail(kHeroModelFile);
  ASSERT_TRUE(hero);
  const int hand = hero->FindNode("Hero/root/hips/spine/arm_r/hand_r");
  ASSERT_GE(hand, 0);
  ASSERT_EQ(hero->skins.size(), 1u);
  const ModelSkin& skin = hero->skins[0];
  ASSERT_EQ(skin.joints.size(), 10u);
  // Joints hold node indices, while the inverse bind matrices follow the order of the joint list,
  // so the hand's node index is first turned into its place in that list.
  const auto joint = std::find(skin.joints.begin(), skin.joints.end(), hand) - skin.joints.begin();
  // A hand missing from the list would give 10, the end position, and must stop here before it
  // indexes the matrices. Column 3 of a matrix holds its translation.
  ASSERT_LT(joint, 10);
  // hand_r sits at (0.3, 1.0, 0) in the bind pose; its inverse bind matrix moves it back.
  ExpectNearModel(Vector3(skin.inverseBindMatrices[joint][3]), {-0.3f, -1.0f, 0});

  ASSERT_EQ(hero->materials.size(), 1u);
  EXPECT_EQ(hero->materials[0].shader, "ZM/Actor/Bumped_Diffuse");
  struct ClipCase {
    const char* name;
    float length;
    bool loop;
    std::size_t events;
  };
  // The table covers both kinds of clip: two that loop without events, and one that plays once and
  // carries an event.
  for (const ClipCase& c : {ClipCase{"idle", 2.0f, true, 0}, ClipCase{"walk", 1.0f, true, 0},
                            ClipCase{"attack", 0.8f, false, 1}}) {
    auto clip = hero->FindAnimation(c.name);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_NEAR(clip->length(), c.length, 1e-5f) << c.name;
    EXPECT_EQ(clip->isLooping(), c.loop) << c.name;
    EXPECT_EQ(clip->events().size(), c.events) << c.name;
  }
  const AnimationEvent& keypoint = hero->FindAnimation("attack")->events()[0];
  EXPECT_EQ(keypoint.functionName, "keypoint");
  EXPECT_NEAR(keypoint.time, 0.3f, 1e-6f);

  auto prop = LoadModelOrFail(kPropModelFile);
  ASSERT_TRUE(prop);
  EXPECT_EQ(prop->materials[0].shader, "ZM/Prop/Shake");
  // A model without a skeleton or clips loads with empty lists; their absence is not an error.
  EXPECT_TRUE(prop->skins.empty());
  EXPECT_TRUE(prop->animations.empty());
}

TEST(GltfLoader, BuiltHeroIsBoundAtRestAndPosedByItsClips) {
  TempFolder dir;
  // The folder is declared before the engine, so it is destroyed after it and outlasts the
  // engine's use of it.
  auto engine = MakeEngine(dir.path());
  auto hero = LoadModelOrFail(kHeroModelFile);
  ASSERT_TRUE(hero);
  SceneObject& root = engine->CreateObject("HeroInstance");
  // The last argument names the clip that is current right after building, before any Advance.
  BuiltModel built = BuildModel(hero, root, "walk");
  ASSERT_TRUE(built.animator);
  EXPECT_TRUE(built.animator->GetCurrentAnimatorStateInfo(0).IsName("walk"));

  auto* body = root.transform().Find("Hero/Body");
  ASSERT_TRUE(body);
  auto* skinned = body->scene_object().GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(skinned);
  ASSERT_EQ(skinned->bones().size(), 10u);
  // Bones keep the order of the skin's joints, which the vertex weights and bind poses index, so a
  // fixed position must give a fixed bone.
  EXPECT_EQ(skinned->bones()[7]->name(), "hand_r");
  EXPECT_EQ(skinned->sharedMesh()->bindposes().size(), 10u);
  EXPECT_EQ(skinned->sharedMaterial()->shader()->name(), "ZM/Actor/Bumped_Diffuse");
  EXPECT_NEAR(skinned->sharedMaterial()->GetColor("_Color").r, 0.85f, 1e-6f);
  // At rest every bone's world matrix undoes its bind pose.
  for (const Matrix4x4& m : skinned->BoneMatrices()) {
    // A bone matrix combines the bone's world matrix with its inverse bind matrix, so at rest the
    // product is the identity: 1 where column equals row, 0 elsewhere.
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
    }
  }

  // walk: leg_l swings 0 -> 30 degrees over the first quarter second, hips bob 0.9 -> 0.95.
  Transform* leg = root.transform().Find("Hero/root/hips/leg_l");
  Transform* hips = root.transform().Find("Hero/root/hips");
  ASSERT_TRUE(leg && hips);
  // 0.125 s is halfway through the first quarter second, so the leg is at 15 of its 30 degrees and
  // the hips are midway between 0.9 and 0.95, at 0.925.
  built.animator->Advance(0.125f);
  EXPECT_NEAR(AngleAboutX(leg->localRotation()), 15.0f, 1e-3f);
  EXPECT_NEAR(hips->localPosition().y, 0.925f, 1e-5f);
  built.animator->Advance(0.125f);
  EXPECT_NEAR(AngleAboutX(leg->localRotation()), 30.0f, 1e-3f);
  // A loop wraps: 1.25 s poses like 0.25 s.
  built.animator->Advance(1.0f);
  EXPECT_NEAR(AngleAboutX(leg->localRotation()), 30.0f, 1e-3f);
  // The pose wraps but normalizedTime does not: 1.25 s played of a 1 s clip reads as 1.25, one
  // full loop and a quarter.
  EXPECT_NEAR(built.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
}

// A one-triangle model whose buffer is a file beside it; `edit` breaks one part of it.
struct BrokenCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  std::string (*edit)(std::string);
  // False leaves tri.bin unwritten, so the uri points at a file that does not exist.
  bool write_buffer;
  const char* path;  // the JSON path the message must name
};

// The sizes must agree with TriangleBuffer: three positions of 12 bytes fill the first view's 36,
// and three 2-byte indices fill 6 more, ending at 42 of the 44 bytes. The edits search for exact
// pieces of this text, so its spacing matters too.
std::string TriangleJson() {
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Tri", "mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "mode": 4}]}],
    "buffers": [{"uri": "tri.bin", "byteLength": 44}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
}

// Replaces the first match only. A missing match fails the test, so a case cannot quietly run on
// unedited text after TriangleJson changes.
std::string ReplaceOnce(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

engine::Bytes TriangleBuffer() {
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The fourth index is padding that brings the buffer to 36 + 8 = 44 bytes; the index view covers
  // only the first three.
  const std::uint16_t indices[4] = {0, 1, 2, 0};
  engine::Bytes bytes(44);
  std::memcpy(bytes.data(), positions, 36);
  std::memcpy(bytes.data() + 36, indices, 8);
  return bytes;
}

void WriteModelBytes(const std::filesystem::path& path, const engine::Bytes& bytes) {
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before a loader opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The baseline for the refusals below: since the unedited model loads, each refusal there comes
// from its edit or its missing buffer.
TEST(GltfLoader, TheUntouchedTriangleLoads) {
  TempFolder dir;
  WriteModelBytes(dir.path() / "tri.gltf", ToBytes(TriangleJson()));
  WriteModelBytes(dir.path() / "tri.bin", TriangleBuffer());
  auto model = LoadGltfFile((dir.path() / "tri.gltf").string());
  ASSERT_TRUE(model) << model.error();
  ASSERT_EQ((*model)->nodes[0].primitives.size(), 1u);
  EXPECT_EQ((*model)->nodes[0].primitives[0].mesh->triangles().size(), 3u);
}

TEST(GltfLoader, BrokenFilesAreRefusedWithFileAndPath) {
  const BrokenCase cases[] = {
      {"bad JSON", [](std::string s) { return s.substr(0, s.size() / 2); }, true, "offset"},
      {"missing buffer", [](std::string s) { return s; }, false, "buffers[0].uri"},
      {"accessor past its view",
       [](std::string s) {
         // Four positions need 48 bytes, but the view holds 36.
         return ReplaceOnce(s, R"("count": 3, "type": "VEC3")", R"("count": 4, "type": "VEC3")");
       },
       true, "accessors[0]"},
      {"view past its buffer",
       [](std::string s) {
         // 40 + 6 = 46 runs past the buffer's 44 bytes.
         return ReplaceOnce(s, R"("byteOffset": 36, "byteLength": 6)",
                            R"("byteOffset": 40, "byteLength": 6)");
       },
       true, "bufferViews[1]"},
      {"lines, not triangles",
       [](std::string s) { return ReplaceOnce(s, R"("mode": 4)", R"("mode": 1)"); }, true,
       "meshes[0].primitives[0].mode"},
      {"index past the vertices",
       [](std::string s) {
         // Two positions still fit their view, so the accessor itself is valid; the fault only
         // appears when index 2 meets vertices 0 and 1.
         return ReplaceOnce(s, R"("count": 3, "type": "VEC3")", R"("count": 2, "type": "VEC3")");
       },
       true, "meshes[0].primitives[0].indices"},
      {"no positions",
       [](std::string s) { return ReplaceOnce(s, R"("POSITION": 0)", R"("NORMAL": 0)"); }, true,
       "meshes[0].primitives[0].attributes.POSITION"},
      {"unknown mesh", [](std::string s) { return ReplaceOnce(s, R"("mesh": 0)", R"("mesh": 5)"); },
       true, "nodes[0].mesh"},
  };
  for (const BrokenCase& c : cases) {
    // A fresh folder for each case keeps an earlier tri.bin from satisfying the missing buffer
    // case.
    TempFolder dir;
    const auto file = dir.path() / "tri.gltf";
    WriteModelBytes(file, ToBytes(c.edit(TriangleJson())));
    if (c.write_buffer) WriteModelBytes(dir.path() / "tri.bin", TriangleBuffer());
    auto model = LoadGltfFile(file.string());
    // Fatal on purpose: a model that loaded has no error text for the checks below to read.
    ASSERT_FALSE(model) << c.name;
    EXPECT_NE(model.error().find(file.string()), std::string::npos)
        << c.name << ": " << model.error();
    EXPECT_NE(model.error().find(c.path), std::string::npos) << c.name << ": " << model.error();
  }
}

TEST(GltfLoader, AnAdjacentFileMayNotLeaveTheModelsFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path() / "models");
  // The buffer does exist where "../tri.bin" points, so the refusal must come from leaving the
  // folder and not from a missing file.
  WriteModelBytes(dir.path() / "tri.bin", TriangleBuffer());
  WriteModelBytes(dir.path() / "models" / "tri.gltf",
                  ToBytes(ReplaceOnce(TriangleJson(), "tri.bin", "../tri.bin")));
  auto model = LoadGltfFile((dir.path() / "models" / "tri.gltf").string());
  ASSERT_FALSE(model);
  EXPECT_NE(model.error().find("buffers[0].uri"), std::string::npos) << model.error();
}

// The binary container: a header, the JSON chunk and the buffer chunk.
engine::Bytes Glb(std::string json, const engine::Bytes& bin) {
  while (json.size() % 4 != 0) json += ' ';
  engine::Bytes out;
  auto u32 = [&out](std::uint32_t v) {
    // Writes the lowest byte first whatever the host's byte order, so the JSON chunk's type comes
    // out as the letters J, S, O, N.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  // Rounds up to a multiple of four: 44 stays 44, while 45 would become 48.
  const std::size_t bin_size = (bin.size() + 3) / 4 * 4;
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  u32(2);
  // The total counts the 12-byte file header and the 8-byte header of each chunk along with both
  // padded contents.
  u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin_size));
  u32(static_cast<std::uint32_t>(json.size()));
  u32(0x4E4F534A);  // JSON
  out.insert(out.end(), json.begin(), json.end());
  u32(static_cast<std::uint32_t>(bin_size));
  u32(0x004E4942);  // BIN
  out.insert(out.end(), bin.begin(), bin.end());
  out.resize(out.size() + (bin_size - bin.size()), 0);
  return out;
}

TEST(GltfLoader, GlbCarriesItsBufferInside) {
  // Without a uri the buffer is taken from the container's binary chunk.
  const std::string json = ReplaceOnce(TriangleJson(), R"({"uri": "tri.bin", "byteLength": 44})",
                                       R"({"byteLength": 44})");
  // The model comes from memory here; the name is a label that the loader can put in its messages,
  // as the refusal below shows.
  auto model = LoadGltf("tri.glb", Glb(json, TriangleBuffer()));
  ASSERT_TRUE(model) << model.error();
  EXPECT_EQ((*model)->nodes[0].primitives[0].mesh->vertexCount(), 3);

  auto cut = Glb(json, TriangleBuffer());
  // Drops the last 20 bytes while the lengths in the headers still promise the full size, so the
  // data ends inside the binary chunk.
  cut.resize(cut.size() - 20);
  auto refused = LoadGltf("cut.glb", cut);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("cut.glb"), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace hearth::engine::test

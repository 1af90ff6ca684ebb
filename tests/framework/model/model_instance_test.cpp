// Model assets through the real resource manager (editor mode over a source tree): the
// ModelInstance component, the decoded model shared by instances and held while they live,
// adjacent buffers, model clips named by Animator templates and timeline .asset files.
#include "framework/model/model_instance.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/playable_director.h"
#include "engine/files.h"
#include "engine/object_template.h"
#include "engine/render/renderer.h"
#include "framework/core/component_types.h"
#include "framework/resource/resource_test_world.h"

namespace hearth::framework {
namespace {

constexpr const char* kModelRoot = "Assets/Game/BuildResources/";
const std::string kHeroAsset = std::string(kModelRoot) + "Models/hero.gltf";

// Each test works on an asset tree of its own in the world's root. Instantiate builds objects from
// template JSON whose asset paths start with kModelRoot and are read from that tree.
class ModelInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.resources().m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    w.resources().m_EditorAssetRoot = tree().string();
    // Templates name components by type, such as "ModelInstance", so the types have to be in the
    // factories before Instantiate parses one.
    RegisterComponentTypes(engine().factories());
    // The hero is copied from the demo's sources into the tree, so a change to that model can
    // break the bone and clip counts below.
    auto hero = engine::ReadFileText(std::string(HEARTH_SOURCE_DIR) +
                                     "/demo/Assets/Game/BuildResources/Models/hero.gltf");
    ASSERT_TRUE(hero) << hero.error();
    Write("Models/hero.gltf", *hero);
  }
  engine::Engine& engine() { return w.world().engine(); }
  std::filesystem::path tree() const { return w.world().root() / "tree"; }
  void Write(const std::string& below, const std::string& bytes) {
    engine::WriteFileAtomic(tree() / (std::string(kModelRoot) + below), bytes);
  }
  engine::SceneObject& Instantiate(const std::string& json) {
    // The JSON has to be a valid template. The template is local to this call, while the object
    // made from it lives on in the engine.
    auto tmpl = engine::ObjectTemplate::Parse(json, "test.template", engine().factories(),
                                              engine().layers());
    return tmpl->Instantiate(engine());
  }
  testing::ResourceTestWorld w;
};

TEST_F(ModelInstanceTest, BuildsTheTreeAndSharesOneDecodeWhileHeld) {
  const std::string json = R"({"name": "Hero", "components": [{"type": "ModelInstance",
      "model": "Assets/Game/BuildResources/Models/hero.gltf", "defaultState": "idle"}]})";
  engine::SceneObject& first = Instantiate(json);
  engine::SceneObject& second = Instantiate(json);
  auto* a = first.GetComponent<ModelInstance>();
  auto* b = second.GetComponent<ModelInstance>();
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->built());
  // The same data on both shows that the second instance did not decode the file again. Each
  // instance still holds a reference of its own, hence the count of 2.
  EXPECT_EQ(a->modelData(), b->modelData());
  EXPECT_EQ(w.resources().ReferenceCount(kHeroAsset), 2);

  engine::Transform* hand = a->FindNode("Hero/root/hips/spine/arm_r/hand_r");
  ASSERT_TRUE(hand);
  EXPECT_TRUE(hand->IsChildOf(first.transform()));
  auto* skinned = first.GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(skinned);
  EXPECT_EQ(skinned->bones().size(), 10u);
  auto* animator = first.GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_EQ(animator->runtimeAnimatorController()->animationClips().size(), 3u);

  // Destruction has to give the reference back at once: the counts are read without a frame in
  // between. The model stays referenced for the second instance until that goes too.
  engine().Destroy(first, true);
  EXPECT_EQ(w.resources().ReferenceCount(kHeroAsset), 1);
  engine().Destroy(second, true);
  EXPECT_EQ(w.resources().ReferenceCount(kHeroAsset), 0);
}

TEST_F(ModelInstanceTest, ABrokenOrMissingModelIsLoggedAndBuildsNothing) {
  // Primitive mode 0 means points in glTF. The log has to name the refused field by its path in
  // the file.
  Write(
      "Models/broken.gltf",
      R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {}, "mode": 0}]}],
      "nodes": [{"mesh": 0}]})");
  // The second name was not written, so it is the missing asset. Neither case may leave a
  // half-built tree: the object exists with its component but has no children.
  for (const char* name : {"Models/broken.gltf", "Models/none.gltf"}) {
    SCOPED_TRACE(name);
    const std::string json =
        std::string(R"({"name": "M", "components": [{"type": "ModelInstance", "model": ")") +
        kModelRoot + name + R"("}]})";
    engine::SceneObject& object = Instantiate(json);
    EXPECT_FALSE(object.GetComponent<ModelInstance>()->built());
    EXPECT_EQ(object.transform().child_count(), 0);
  }
  EXPECT_TRUE(w.world().log().Contains("meshes[0].primitives[0].mode"));
  EXPECT_TRUE(w.world().log().Contains("none.gltf"));
}

TEST_F(ModelInstanceTest, AdjacentBuffersComeFromTheSameFolder) {
  // The buffer holds 9 floats in 36 bytes, then 3 indices in 6 bytes; the last 2 of the 44 bytes
  // stay zero as padding. The buffer views in the glTF text repeat these offsets and lengths, so
  // both have to change together.
  std::string bin(44, '\0');
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t indices[3] = {0, 1, 2};
  std::memcpy(bin.data(), positions, 36);
  std::memcpy(bin.data() + 36, indices, 6);
  Write("Models/tri.bin", bin);
  Write("Models/tri.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"name": "Tri", "mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "buffers": [{"uri": "tri.bin", "byteLength": 44}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})");
  engine::SceneObject& object = Instantiate(
      R"({"name": "T", "components": [{"type": "ModelInstance", "model": "Assets/Game/BuildResources/Models/tri.gltf"}]})");
  auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->mesh()->vertexCount(), 3);
  // The glTF names no material, so this is the shader the mesh gets by default.
  EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "ZM/Actor/Bumped_Diffuse");
  // The buffer is needed while the model is decoded; once the model is built, no reference to it
  // may remain.
  EXPECT_EQ(w.resources().ReferenceCount(std::string(kModelRoot) + "Models/tri.bin"), 0);
}

TEST_F(ModelInstanceTest, TemplatesNameModelClipsAndTimelineAssets) {
  Write("Timelines/intro.asset", R"({"type": "TimelineAsset", "name": "Intro",
      "tracks": [{"name": "Hero", "type": "AnimationTrack", "clips": [{"start": 0.2, "duration": 0.8, "state": "attack"}]}]})");
  // The binding leads the track "Hero" to the child of that name. A state without "clip" takes the
  // model's clip of its own name, so the three states idle, attack and swing need two clips.
  engine::SceneObject& stage = Instantiate(R"({"name": "Stage",
      "components": [{"type": "PlayableDirector", "playableAsset": "Assets/Game/BuildResources/Timelines/intro.asset",
                      "bindings": {"Hero": "Hero"}}],
      "children": [{"name": "Hero", "components": [{"type": "Animator", "controller": {
          "model": "Assets/Game/BuildResources/Models/hero.gltf",
          "states": [{"name": "idle"}, {"name": "attack"}, {"name": "swing", "clip": "attack"}]}}]}]})");
  auto* animator = stage.transform().Find("Hero")->scene_object().GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  const auto clips = animator->runtimeAnimatorController()->animationClips();
  ASSERT_EQ(clips.size(), 2u);  // swing shares attack's clip
  EXPECT_EQ(clips[1]->name(), "attack");
  EXPECT_EQ(clips[1]->events().size(), 1u);
  EXPECT_EQ(w.resources().ReferenceCount(kHeroAsset), 0);  // the clips outlive the asset

  auto* director = stage.GetComponent<engine::PlayableDirector>();
  ASSERT_TRUE(director && director->playableAsset());
  EXPECT_EQ(director->playableAsset()->name(), "Intro");
  for (int i = 0; i < 3; ++i) engine().RunFrame();
  // The controller lists idle first, so reaching attack shows that the timeline drives the
  // animator through the binding.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("attack"));
}

}  // namespace
}  // namespace hearth::framework

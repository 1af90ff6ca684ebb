// The SkeletonAnimation behaviour on a real engine with a real resource manager in editor mode:
// a template loads the skeleton asset, the behaviour keeps a tinted MeshRenderer whose mesh
// follows the pose frame by frame, instances of one asset share one parse, and bad assets or
// names are logged instead of thrown.
#include "skeleton/skeleton_animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/object_template.h"
#include "engine/render/renderer.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"
#include "skeleton/skeleton_data_cache.h"

namespace hearth::skeleton {
namespace {

// Each test writes or picks an asset, builds a monster from template JSON and then looks at the
// component, its mesh or the log. The fixture puts the stick skeleton on disk first, so a test
// needs no more than the fields of its SkeletonAnimation. Asset names such as this one are
// relative to the resource manager's editor root, which the fixture points at a folder of its own
// test world and the demo test moves to the source tree.
constexpr const char* kStick = "Assets/Game/BuildResources/Skeletons/stick.skel.json";

// A 2x2 quad on a bone that climbs 10 units a second for one second.
constexpr const char* kStickJson = R"({
  "skeleton": {"texture": "Assets/Game/BuildResources/Skeletons/stick.png"},
  "bones": [{"name": "root"}, {"name": "top", "parent": "root"}],
  "slots": [{"name": "head", "bone": "top", "color": [1, 0.5, 0.5, 1], "attachment": "head"}],
  "skins": {"default": {"head": {"head": {"width": 2, "height": 2}}},
            "small": {"head": {"head": {"width": 1, "height": 1}}}},
  "animations": {"climb": {"bones": {"top": {"translate": [{"time": 0}, {"time": 1, "y": 10}]}}},
                 "rest": {}}
})";

// Members are built in declaration order, so world_ exists before the constructor body uses it.
// resources_ points at a component that lives in world_ and must not be used beyond it.
class SkeletonAnimationTest : public ::testing::Test {
 protected:
  // Both registrations have to come before any Instantiate call, because the template parser looks
  // up "SkeletonAnimation" in these factories.
  SkeletonAnimationTest() {
    framework::RegisterComponentTypes(engine().factories());
    RegisterComponentTypes(engine().factories());
    world_.Add<framework::EventComponent>();
    resources_ = &world_.Add<framework::ResourceComponent>();
    resources_->m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    // The same "tree" folder that Write uses, so a name given to Write can be loaded again under
    // that name.
    resources_->m_EditorAssetRoot = (world_.root() / "tree").string();
    Write(kStick, kStickJson);
  }
  engine::Engine& engine() { return world_.engine(); }
  void Write(const std::string& name, const std::string& text) {
    engine::WriteFileAtomic(world_.root() / "tree" / name, text);
  }
  // The fields are raw JSON spliced in after the "type" pair and its comma, so they must hold at
  // least one pair and neither start nor end with a comma. The template is local and gone on
  // return, while the object stays with the engine until it is destroyed.
  engine::SceneObject& Instantiate(const std::string& fields) {
    const auto t = engine::ObjectTemplate::Parse(
        R"({"name": "Monster", "components": [{"type": "SkeletonAnimation", )" + fields + "}]}",
        "monster.template", engine().factories(), engine().layers());
    return t->Instantiate(engine());
  }
  // Counts over the whole log of the test, as nothing here clears it between calls.
  int Errors(const std::string& fragment) const {
    return world_.log().Count(engine::LogType::Error, {fragment});
  }

  framework::testing::TestWorld world_;
  framework::ResourceComponent* resources_ = nullptr;
};

TEST_F(SkeletonAnimationTest, TemplateLoadsTheAssetAndTheMeshFollowsThePose) {
  engine::SceneObject& monster = Instantiate(
      R"("skeletonDataAsset": ")" + std::string(kStick) +
      R"(", "initialSkinName": "small", "AnimationName": "climb", "loop": true, "timeScale": 0.5)");
  auto* animation = monster.GetComponent<SkeletonAnimation>();
  ASSERT_NE(animation, nullptr);
  ASSERT_TRUE(animation->valid());
  EXPECT_EQ(animation->AnimationName(), "climb");
  EXPECT_FLOAT_EQ(animation->state()->timeScale, 0.5f);

  auto* renderer = monster.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->sharedMaterial(), nullptr);
  EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "Skeleton/Tinted");
  EXPECT_EQ(renderer->sharedMaterial()->GetColor("_Black"), (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture(),
            "Assets/Game/BuildResources/Skeletons/stick.png");
  ASSERT_NE(renderer->mesh(), nullptr);
  EXPECT_EQ(renderer->mesh()->vertexCount(), 4);
  // Two triangles of three indices make the quad.
  EXPECT_EQ(renderer->mesh()->triangles().size(), 6u);
  // The tint is the slot's colour from the JSON, carried by the vertices, while the material's
  // _Black stays plain black.
  EXPECT_EQ(renderer->mesh()->colors()[0], (engine::Color{1, 0.5f, 0.5f, 1}));
  // A width of 1 centred on a bone at x = 0 starts at -0.5; the default skin's width of 2 would
  // give -1.
  EXPECT_NEAR(renderer->mesh()->vertices()[0].x, -0.5f, 1e-4);  // the small skin's head

  // Four frames of 0.1 s at half speed: 0.2 s into the climb, the head 2 units up.
  world_.RunFrames(4);
  // Vertex 0 is a lower corner: the bone stands at 10 * 0.2 = 2 and half the head's height of 1
  // comes off, which leaves 1.5.
  EXPECT_NEAR(renderer->mesh()->vertices()[0].y, 2 - 0.5f, 1e-3);
  EXPECT_TRUE(renderer->mesh()->Validate());

  // A new name plays on track 0; an empty one clears it back to the setup pose.
  animation->set_AnimationName("rest");
  // The mesh takes up the new pose on a frame. "rest" has no keys, so the head must drop back to
  // its setup height instead of keeping what "climb" left behind.
  world_.RunFrames(1);
  EXPECT_NEAR(renderer->mesh()->vertices()[0].y, -0.5f, 1e-3);
  animation->set_AnimationName("");
  // Checked without running a frame: the setter itself empties the track.
  EXPECT_EQ(animation->state()->GetCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, InstancesShareOneParseAndGiveTheAssetBack) {
  // The test takes its own reference first, so the asset stays loaded after both objects are gone
  // and the count can be probed at the end.
  Result<framework::AssetPtr> held = resources_->LoadAssetNow(kStick);
  ASSERT_TRUE(held);
  const std::string fields = R"("skeletonDataAsset": ")" + std::string(kStick) + R"(")";
  engine::SceneObject& a = Instantiate(fields);
  engine::SceneObject& b = Instantiate(fields);
  auto* first = a.GetComponent<SkeletonAnimation>();
  auto* second = b.GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(first->valid() && second->valid());
  // Compares addresses, not contents: equal but separate copies of the data would fail here.
  EXPECT_EQ(&first->skeleton()->data(), &second->skeleton()->data());
  // The pose belongs to the instance, so two monsters can play different animations over the same
  // data.
  EXPECT_NE(first->skeleton(), second->skeleton());
  EXPECT_EQ(SkeletonDataCache::Of(engine()).size(), 1);
  // No frame runs between these calls and the unload below, so the references must be given back
  // during Destroy.
  engine().Destroy(a, true);
  engine().Destroy(b, true);
  // Each behaviour gave its reference back: ours is the last one.
  EXPECT_TRUE(resources_->UnloadAsset(*held));
  // Nothing is left to release. Had a behaviour kept its reference, this second call would still
  // find one and return true.
  EXPECT_FALSE(resources_->UnloadAsset(*held));
}

TEST_F(SkeletonAnimationTest, BadAssetsAndNamesAreLogged) {
  Write("Assets/Game/BuildResources/Skeletons/broken.skel.json",
        R"({"bones": [{"name": "root", "x": "left"}]})");
  struct BadCase {
    const char* name;
    std::string fields;
    const char* logged;
  };
  // Each row expects a fragment of its own, since the log keeps the lines of earlier rows. The
  // last row loads a good asset and goes wrong in the animation name alone.
  const BadCase kCases[] = {
      {"missing asset",
       R"("skeletonDataAsset": "Assets/Game/BuildResources/Skeletons/none.skel.json")",
       "SkeletonAnimation.skeletonDataAsset: cannot load"},
      {"broken file",
       R"("skeletonDataAsset": "Assets/Game/BuildResources/Skeletons/broken.skel.json")",
       "broken.skel.json: bones[0].x: expected a number"},
      {"unknown animation",
       R"("skeletonDataAsset": ")" + std::string(kStick) + R"(", "AnimationName": "dance")",
       "no animation named 'dance'"},
  };
  for (const BadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& monster = Instantiate(c.fields);
    // The error must already be there before a frame has run, and exactly once.
    EXPECT_EQ(Errors(c.logged), 1);
    world_.RunFrames(1);  // and nothing breaks on the frames after
    engine().Destroy(monster, true);
  }
}

TEST_F(SkeletonAnimationTest, TheDemoSlimeLoadsAndPlaysEveryAnimation) {
  // Replaces the root set by the constructor, which works because the asset is looked up when the
  // object is instantiated below.
  resources_->m_EditorAssetRoot = std::string(HEARTH_SOURCE_DIR) + "/demo";
  engine::SceneObject& slime =
      Instantiate(R"("skeletonDataAsset": "Assets/Game/BuildResources/Skeletons/slime.skel.json")");
  auto* animation = slime.GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(animation->valid());
  // The names come from the loaded data, so an animation added to the demo file is covered without
  // a change here.
  for (const Animation& a : animation->skeleton()->data().animations) {
    SCOPED_TRACE(a.name);
    // Looping keeps an animation shorter than the five frames playing to the last of them.
    animation->state()->SetAnimation(0, a.name, true);
    world_.RunFrames(5);
    EXPECT_TRUE(animation->mesh()->Validate());
    EXPECT_GT(animation->mesh()->vertexCount(), 0);
  }
  // Ties the demo asset to a skin name: renaming "angry" in the file fails here.
  EXPECT_TRUE(animation->skeleton()->SetSkin("angry"));
}

}  // namespace
}  // namespace hearth::skeleton

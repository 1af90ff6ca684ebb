// The host's material effects as they look on screen: the actor shader's hit flash, burn-away,
// rim light and see-through state, the prop shake and the skeleton's "_Black" tint, each through
// the same property changes the host's entity logics make (renderer property blocks).
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/object_template.h"
#include "engine/render/material_property_block.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"
#include "render/golden.h"
#include "render/render_fixture.h"
#include "render/resource_textures.h"
#include "skeleton/skeleton_animation.h"

namespace hearth {
namespace {

using testing::NearColor;
using testing::RenderTest;

constexpr engine::Color kCaptured{0.5f, 0.25f, 0.75f, 1};  // the actor's own colour
constexpr engine::Color kRed{1, 0, 0, 1};                  // EntityLogic's hit colour

// Sets up a turned cube with the actor shader, seen from slightly above. The tests change its look
// through the renderer's property block and leave the material's own values alone, so clearing a
// property in the block brings back the earlier picture.
class ActorEffectsTest : public RenderTest {
 protected:
  void SetUp() override {
    // Has to come first: the camera, material and mesh below are made through the base fixture.
    RenderTest::SetUp();
    camera_ = &AddCamera("Camera", {0, 0.6f, -3.2f});
    camera_->transform().set_eulerAngles({10, 0, 0});
    actor_material_ = MakeMaterial("ZM/Actor/Bumped_Diffuse");
    actor_material_->set_color(kCaptured);
    actor_ = &AddMesh("Actor", testing::CubeMesh(), actor_material_, {0, 0, 0});
    actor_->transform().set_eulerAngles({0, 35, 0});
  }
  // Reads the current block, changes it and writes it back, so properties set by earlier calls
  // survive. Writing a fresh block instead would drop them, for example _RimPower when _OccState
  // is set.
  void SetBlock(const std::function<void(engine::MaterialPropertyBlock&)>& change) {
    engine::MaterialPropertyBlock block;
    actor_->GetPropertyBlock(block);
    change(block);
    actor_->SetPropertyBlock(block);
  }
  // Renders a new frame on each call, so effects driven by time move on. The sample lies 5 rows
  // below the screen's middle, on the cube.
  engine::Color Centre() { return PixelAt(Frame(), kWidth / 2, kHeight / 2 + 5); }

  engine::Camera* camera_ = nullptr;
  std::shared_ptr<engine::Material> actor_material_;
  engine::MeshRenderer* actor_ = nullptr;
};

TEST_F(ActorEffectsTest, AHitFlashIsRedOnScreenAndFadesBackToTheActorsColourIn03Seconds) {
  EXPECT_TRUE(testing::MatchesGolden("hit_flash_before", Frame()));
  // PlayHitAway: the block's "_Color" jumps to the hit colour, then tweens back over 0.3 s.
  SetBlock([](auto& b) { b.SetColor("_Color", kRed); });
  const engine::ScreenPixels during = Frame();
  EXPECT_TRUE(testing::MatchesGolden("hit_flash_during", during));
  const engine::Color red = PixelAt(during, kWidth / 2, kHeight / 2 + 5);
  // The hit colour is lit like any other, so red is asked to exceed 0.4 and not to reach 1. Green
  // and blue are 0 in the hit colour and must stay near it.
  EXPECT_GT(red.r, 0.4f);
  EXPECT_LT(red.g, 0.05f);
  EXPECT_LT(red.b, 0.05f);
  for (int frame = 1; frame <= 15; ++frame) {
    // Blends from the hit colour to the actor's. Frame 3 has k = 0.2, giving red 1 - 0.5 * 0.2 =
    // 0.9, green 0.05 and blue 0.15; frame 15 has k = 1 and ends at the actor's colour.
    const float k = frame / 15.0f;
    SetBlock([k](auto& b) {
      b.SetColor("_Color",
                 {kRed.r + (kCaptured.r - kRed.r) * k, kRed.g + (kCaptured.g - kRed.g) * k,
                  kRed.b + (kCaptured.b - kRed.b) * k, 1});
    });
    engine().RunFrame();
  }
  const engine::ScreenPixels after = Frame();
  EXPECT_TRUE(testing::MatchesGolden("hit_flash_after", after));
  // The block still overrides _Color here, but with the material's own value, so the picture must
  // match the one from before the hit.
  EXPECT_TRUE(testing::MatchesGolden("hit_flash_before", after));
}

TEST_F(ActorEffectsTest, ABurnAwayHalfWayHasHolesAndAGlowingEdge) {
  SetBlock([](auto& b) { b.SetFloat("_BurnAmount", 0.5f); });
  const engine::ScreenPixels frame = Frame();
  EXPECT_TRUE(testing::MatchesGolden("burn_half_way", frame));
  // Over the cube's face: some pixels burnt through to the background, some glowing orange,
  // some still the actor's colour.
  int holes = 0, glow = 0, body = 0;
  // Covers 30 by 30 pixels, 900 in all, and sorts them by colour. Pixels between the three classes
  // are simply not counted, so the counts need not add up to 900.
  for (int y = kHeight / 2 - 10; y < kHeight / 2 + 20; ++y) {
    for (int x = kWidth / 2 - 15; x < kWidth / 2 + 15; ++x) {
      const engine::Color c = PixelAt(frame, x, y);
      if (std::abs(c.r - 0.1f) < 0.02f && std::abs(c.g - 0.1f) < 0.02f) ++holes;
      if (c.r > 0.8f && c.g > 0.3f && c.b < 0.3f) ++glow;
      // The actor's colour has more blue than red (0.75 against 0.5), while the grey background
      // has equal channels and the glow has little blue.
      if (c.b > c.r && c.b > 0.3f) ++body;
    }
  }
  EXPECT_GT(holes, 20);
  EXPECT_GT(glow, 5);
  EXPECT_GT(body, 20);
  SetBlock([](auto& b) { b.SetFloat("_BurnAmount", 1.0f); });
  EXPECT_THAT(Centre(), NearColor(engine::Color{0.1f, 0.1f, 0.1f, 1}));  // burnt away
}

TEST_F(ActorEffectsTest, SelectionRimLightsTheSilhouetteAndTheOcclusionStateShowsThroughAWall) {
  // Adds up red and green over the whole picture in steps of one four-byte pixel; blue and alpha
  // are left out. The sum is useful just for comparing frames of the same size.
  auto brightness = [](const engine::ScreenPixels& f) {
    double sum = 0;
    for (std::size_t i = 0; i < f.rgba.size(); i += 4) sum += f.rgba[i] + f.rgba[i + 1];
    return sum;
  };
  const double plain = brightness(Frame());
  SetBlock([](auto& b) { b.SetFloat("_RimPower", 2); });
  EXPECT_GT(brightness(Frame()), plain * 1.05);
  // Switched off again, since SetBlock keeps earlier properties and the rim would otherwise mix
  // into the occlusion check.
  SetBlock([](auto& b) { b.SetFloat("_RimPower", 0); });

  auto wall = MakeMaterial("Unlit/Color");
  wall->set_color({0.8f, 0.8f, 0.8f, 1});
  // At z -1.5 the wall stands between the camera at z -3.2 and the cube at the origin, so the
  // centre pixel first shows plain wall.
  AddMesh("Wall", testing::QuadMesh(), wall, {0, 0, -1.5f}, {3, 3, 1});
  const engine::Color hidden = Centre();
  EXPECT_THAT(hidden, NearColor(engine::Color{0.8f, 0.8f, 0.8f, 1}));
  SetBlock([](auto& b) { b.SetInt("_OccState", 1); });
  const engine::Color seen = Centre();
  // The centre must become bluer and less red than the wall: blue above about 0.85 and red below
  // about 0.7, measured from the wall's 0.8.
  EXPECT_GT(seen.b, hidden.b + 0.05f);
  EXPECT_LT(seen.r, hidden.r - 0.1f);
}

TEST_F(ActorEffectsTest, AShakingPropMovesFromFrameToFrameAndAStillOneDoesNot) {
  auto prop = MakeMaterial("ZM/Prop/Shake");
  prop->set_color({0.9f, 0.9f, 0.2f, 1});
  actor_->set_sharedMaterial(prop);
  const engine::ScreenPixels a = Frame();
  // Two frames in a row must be byte for byte equal, which rules out movement from the shader
  // while no strength is set. The later check asks for the opposite.
  EXPECT_EQ(a.rgba, Frame().rgba);
  SetBlock([](auto& b) { b.SetFloat("_Shake_Strength", 1); });
  const engine::ScreenPixels b = Frame();
  EXPECT_NE(b.rgba, Frame().rgba);
}

// The real skeleton behaviour, its atlas from the resource manager, tinted the way the skeletal
// entity logic tints it (its renderer's block, "_Black").
TEST(SkeletonRenderTest, ASkeletonTintedByBlackGolden) {
  framework::testing::TestWorld world;
  engine::Engine& engine = world.engine();
  engine.screen().SetResolution(RenderTest::kWidth, RenderTest::kHeight, false);
  // Both registrations must precede the template parse below, which looks up SkeletonAnimation by
  // its type name.
  framework::RegisterComponentTypes(engine.factories());
  skeleton::RegisterComponentTypes(engine.factories());
  world.Add<framework::EventComponent>();
  auto& resources = world.Add<framework::ResourceComponent>();
  resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
  // In editor mode assets are read from this folder by their asset path, so the atlas and skeleton
  // files are written under it before the monster is created.
  resources.m_EditorAssetRoot = (world.root() / "tree").string();
  const std::string atlas = "Assets/Game/BuildResources/Skeletons/stick.png";
  // A grey-to-white atlas: the dark parts take "_Black", the light ones keep their colour.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Columns 0 to 3 are dark grey (40 of 255, about 0.16) and columns 4 to 7 white, so the left
      // half of each attachment is dark and the right half light.
      const auto v = static_cast<std::uint8_t>(x < 4 ? 40 : 255);
      px.insert(px.end(), {v, v, v, 255});
    }
  }
  auto png = render::EncodePng(8, 8, px);
  ASSERT_TRUE(png);
  engine::WriteFileAtomic(world.root() / "tree" / atlas, std::string(png->begin(), png->end()));
  engine::WriteFileAtomic(
      world.root() / "tree" / "Assets/Game/BuildResources/Skeletons/stick.skel.json",
      R"({"skeleton": {"texture": ")" + atlas + R"("},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": 30}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "arm", "bone": "arm", "color": [1, 0.8, 0.6, 1], "attachment": "arm"}],
  "skins": {"default": {"body": {"body": {"width": 3, "height": 3}},
                        "arm": {"arm": {"x": 1.5, "width": 3, "height": 0.8}}}}})");
  auto installed = render::GpuRenderer::InstallHeadless(engine);
  ASSERT_TRUE(installed) << installed.error();
  (*installed)->set_texture_source(render::ResourceTextureSource(engine));
  engine::SceneObject& camera_object = engine.CreateObject("Camera");
  camera_object.transform().set_position({0, 0, -10});
  auto& camera = camera_object.AddComponent<engine::Camera>();
  camera.orthographic = true;
  // Shows 6 units from top to bottom, so the 3 by 3 body covers half the screen's height around
  // the centre.
  camera.orthographicSize = 3;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
  const auto t = engine::ObjectTemplate::Parse(
      R"({"name": "Monster", "components": [{"type": "SkeletonAnimation", "skeletonDataAsset": )"
      R"("Assets/Game/BuildResources/Skeletons/stick.skel.json"}]})",
      "monster.template", engine.factories(), engine.layers());
  engine::SceneObject& monster = t->Instantiate(engine);
  auto* renderer = monster.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  world.RunFrames(1);
  // Taken before the tint from the same monster, so the block is what separates this picture from
  // the tinted one.
  const engine::ScreenPixels neutral = (*installed)->ReadScreenPixels();
  engine::MaterialPropertyBlock block;
  block.SetColor("_Black", {1, 0, 0, 1});
  renderer->SetPropertyBlock(block);
  world.RunFrames(1);
  const engine::ScreenPixels tinted = (*installed)->ReadScreenPixels();
  EXPECT_TRUE(testing::MatchesGolden("skeleton_tinted", tinted));
  // One sample falls in the body's dark left half, one in its light right half. Both lie below the
  // centre, clear of the arm, which is turned 30 degrees upward and has a slot colour of its own.
  const int dark_x = RenderTest::kWidth / 2 - 15, light_x = RenderTest::kWidth / 2 + 15;
  const int y = RenderTest::kHeight / 2 + 15;
  // Dark texels turn red, light ones keep the white of the texture.
  EXPECT_GT(RenderTest::PixelAt(tinted, dark_x, y).r,
            RenderTest::PixelAt(neutral, dark_x, y).r + 0.4f);
  EXPECT_THAT(RenderTest::PixelAt(tinted, light_x, y), NearColor(engine::Color{1, 1, 1, 1}));
  EXPECT_THAT(RenderTest::PixelAt(neutral, light_x, y), NearColor(engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace hearth

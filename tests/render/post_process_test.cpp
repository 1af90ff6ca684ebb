// Full-screen passes: the image-effect chain of a camera's behaviours (with the colour adjustment
// program) and depth of field from a global post-process volume.
#include <gtest/gtest.h>

#include "engine/render/post_process_volume.h"
#include "render/golden.h"
#include "render/program_library.h"
#include "render/render_fixture.h"

namespace hearth {
namespace {

using testing::NearColor;
using testing::RenderTest;

// An image effect as a host behaviour builds one: a material of the colour adjustment shader,
// blitted from the source into the destination.
class ColorAdjust final : public engine::Behaviour {
 public:
  // Each component makes its own material, so two effects on one camera keep separate settings;
  // the ordering test depends on that.
  explicit ColorAdjust(engine::SceneObject& owner) : Behaviour(owner) {
    material = std::make_shared<engine::Material>(
        engine().shaders().Find(render::ProgramLibrary::kColorAdjust));
  }
  bool HasRenderImage() const override { return true; }
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override {
    ++calls;
    engine().graphics()->Blit(source, destination, material.get(), 0);
  }
  std::shared_ptr<engine::Material> material;
  int calls = 0;
};

class PostProcessTest : public RenderTest {
 protected:
  // The base SetUp must run first, since it makes the engine that the camera and the objects are
  // created in. The material names its texture by the key that the fixture's texture source looks
  // up in textures_.
  void SetUp() override {
    RenderTest::SetUp();
    textures_["quadrants"] = testing::QuadrantTexture();
    camera_ = &AddCamera("Camera", {0, 0, -10});
    camera_->orthographic = true;
    camera_->orthographicSize = 1;
    auto material = MakeMaterial("Unlit/Texture");
    material->set_mainTexture("quadrants");
    AddMesh("Quad", testing::QuadMesh(), material, {0, 0, 0}, {2, 2, 1});
  }
  engine::Camera* camera_ = nullptr;
};

TEST_F(PostProcessTest, AnImageEffectRedrawsTheCamerasPictureThroughItsMaterial) {
  auto& effect = camera_->scene_object().AddComponent<ColorAdjust>();
  effect.material->SetFloat("_Saturation", 0);
  const engine::ScreenPixels frame = Frame();
  EXPECT_EQ(effect.calls, 1);
  EXPECT_TRUE(testing::MatchesGolden("image_effect_grey", frame));
  // Red at luminance 0.2125: grey.
  const engine::Color c = PixelAt(frame, kWidth / 2 - 20, kHeight / 2 - 20);
  // Pixel (60, 40) lies up and left of the centre (80, 60), in the texture's red quadrant. With
  // saturation 0 all three channels take red's luminance.
  EXPECT_THAT(c, NearColor(engine::Color{0.2125f, 0.2125f, 0.2125f, 1}));
  // Disabled, the effect leaves the chain.
  effect.set_enabled(false);
  EXPECT_THAT(PixelAt(Frame(), kWidth / 2 - 20, kHeight / 2 - 20),
              NearColor(engine::Color{1, 0, 0, 1}));
  // Still 1 after a second frame: the disabled effect was not called at all, rather than called
  // without a visible change.
  EXPECT_EQ(effect.calls, 1);
}

// Halving brightness and flattening contrast do not commute, which exposes the order. Halving
// first and then flattening gives 0.5; with the settings exchanged, the first effect gives 0.5 and
// the second halves it to 0.25. Run in the wrong order, the two expectations would trade values.
TEST_F(PostProcessTest, EffectsRunInComponentOrderEachOnThePreviousOnesPicture) {
  auto& first = camera_->scene_object().AddComponent<ColorAdjust>();
  auto& second = camera_->scene_object().AddComponent<ColorAdjust>();
  first.material->SetFloat("_Brightness", 0.5f);
  second.material->SetFloat("_Contrast", 0);  // everything to mid grey
  EXPECT_THAT(PixelAt(Frame(), 3, 3), NearColor(engine::Color{0.5f, 0.5f, 0.5f, 1}));
  first.material->SetFloat("_Brightness", 1);
  first.material->SetFloat("_Contrast", 0);
  second.material->SetFloat("_Brightness", 0.5f);
  second.material->SetFloat("_Contrast", 1);
  EXPECT_THAT(PixelAt(Frame(), 3, 3), NearColor(engine::Color{0.25f, 0.25f, 0.25f, 1}));
}

TEST_F(PostProcessTest, AnEffectThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Broken final : engine::Behaviour {
    explicit Broken(engine::SceneObject& o) : Behaviour(o) {}
    bool HasRenderImage() const override { return true; }
    void OnRenderImage(engine::RenderTexture*, engine::RenderTexture*) override {
      throw std::runtime_error("effect broke");
    }
  };
  camera_->scene_object().AddComponent<Broken>();
  // The first frame shows that the exception does not escape RunFrame or turn its result false,
  // the second that the engine still runs afterwards.
  EXPECT_TRUE(engine().RunFrame());
  EXPECT_TRUE(engine().RunFrame());
}

TEST_F(PostProcessTest, DepthOfFieldBlursWhatIsOutOfFocusAndLeavesTheFocusSharp) {
  camera_->orthographic = false;
  camera_->farClipPlane = 100;
  // Counts along row 50, ten rows above the centre, where red meets green. A blend such as (0.5,
  // 0.5, 0) passes none of the three tests and is counted; the background's 0.1 stays under the
  // 0.15 limit.
  auto sharp_edges = [&](const engine::ScreenPixels& f) {
    // Pixels across the quad's quadrant border that are neither colour: blur makes more.
    int mixed = 0;
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color c = PixelAt(f, x, kHeight / 2 - 10);
      const bool pure = (c.r > 0.95f && c.g < 0.05f) || (c.g > 0.95f && c.r < 0.05f) ||
                        (c.r < 0.15f && c.g < 0.15f);
      if (!pure) ++mixed;
    }
    return mixed;
  };
  const int plain = sharp_edges(Frame());
  auto& volume = engine().CreateObject("Volume").AddComponent<engine::PostProcessVolume>();
  volume.isGlobal = true;
  auto profile = std::make_shared<engine::PostProcessProfile>();
  // The reference points into the profile the volume shares, so the later changes to focusDistance
  // and enabled need no second set_profile.
  engine::DepthOfField& dof = profile->AddDepthOfField();
  dof.focusDistance = 10;  // the quad
  dof.aperture = 1.4f;
  dof.focalLength = 85;
  volume.set_profile(profile);
  const int focused = sharp_edges(Frame());
  dof.focusDistance = 2;
  const int blurred = sharp_edges(Frame());
  std::printf("mixed pixels: plain %d, focused %d, blurred %d\n", plain, focused, blurred);
  EXPECT_LE(focused, plain + 4);  // only the far background's border softens
  EXPECT_GT(blurred, plain + 10);
  dof.enabled = false;
  // Exact, unlike the margins above: with the setting off, the count must return to that of the
  // frame drawn before the volume existed.
  EXPECT_EQ(sharp_edges(Frame()), plain);
}

}  // namespace
}  // namespace hearth

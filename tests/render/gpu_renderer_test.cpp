// The headless renderer through a real engine: cameras and what they draw, materials' programs,
// the frame's statistics and where the render phase sits in the frame.
#include "render/gpu_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/debug_draw.h"
#include "engine/routine.h"
#include "render/golden.h"
#include "render/render_fixture.h"

namespace hearth {
namespace {

using testing::NearColor;
using testing::RenderTest;

// Before any frame has run there is no picture, so the read gives an empty buffer instead of
// failing. With no camera in the world, the first frame still has the full screen size and is
// cleared to opaque black.
TEST_F(RenderTest, AnEmptyWorldIsBlackAndAReadBeforeTheFirstFrameIsEmpty) {
  EXPECT_TRUE(renderer().ReadScreenPixels().rgba.empty());
  EXPECT_FALSE(renderer().deviceName().empty());
  EXPECT_EQ(engine().graphics(), &renderer());
  const auto frame = Frame();
  // The size is asserted before a pixel is picked, because the pixel lookup relies on it.
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  EXPECT_THAT(PixelAt(frame, 5, 5), NearColor(engine::Color{0, 0, 0, 1}));
}

TEST_F(RenderTest, ATexturedQuadShowsItsImageUprightAndCountsOneDrawCall) {
  textures_["quadrants"] = testing::QuadrantTexture();
  engine::Camera& camera = AddCamera("Camera", {0, 0, -10});
  camera.orthographic = true;
  // This is half the visible height, so the view spans 2 world units from top to bottom, and one
  // unit is kHeight / 2 pixels.
  camera.orthographicSize = 1;
  auto material = MakeMaterial("Unlit/Texture");
  material->set_mainTexture("quadrants");
  // Two units high: the quad fills the screen's height.
  AddMesh("Quad", testing::QuadMesh(), material, {0, 0, 0}, {2, 2, 1});
  const auto frame = Frame();
  // Samples 20 pixels to each side of the centre, one in each quadrant. A flipped or mirrored
  // image would swap the colours.
  const int cx = kWidth / 2, cy = kHeight / 2;
  // Rows run top to bottom: the image's top-left quadrant (red) is at the screen's top left.
  EXPECT_THAT(PixelAt(frame, cx - 20, cy - 20), NearColor(engine::Color{1, 0, 0, 1}));
  EXPECT_THAT(PixelAt(frame, cx + 20, cy - 20), NearColor(engine::Color{0, 1, 0, 1}));
  EXPECT_THAT(PixelAt(frame, cx - 20, cy + 20), NearColor(engine::Color{0, 0, 1, 1}));
  EXPECT_THAT(PixelAt(frame, cx + 20, cy + 20), NearColor(engine::Color{1, 1, 1, 1}));
  // Outside the quad: the camera's background.
  EXPECT_THAT(PixelAt(frame, 2, cy), NearColor(engine::Color{0.1f, 0.1f, 0.1f, 1}));
  // The statistics belong to the frame just rendered: one quad is one draw call of two triangles,
  // and its texture is uploaded on first use.
  const engine::FrameStats stats = renderer().lastFrameStats();
  EXPECT_EQ(stats.draw_calls, 1);
  EXPECT_EQ(stats.triangles, 2);
  EXPECT_EQ(stats.texture_uploads, 1);
  Frame();
  EXPECT_EQ(renderer().lastFrameStats().texture_uploads, 0);  // cached by name
}

TEST_F(RenderTest, AMissingTextureDrawsWhiteAndAnUnknownShaderDrawsWithTheFallback) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -10});
  camera.orthographic = true;
  camera.orthographicSize = 1;
  // The shader is known to the library with a _Color property, but the renderer has no program for
  // that name. Drawing must go on with the fallback and leave a note in problems().
  engine().shaders().Define(
      "Game/Unheard", {{"_Color", engine::ShaderPropertyType::Color, engine::Color{1, 1, 1, 1}}});
  auto material = MakeMaterial("Game/Unheard");
  material->set_color({0, 1, 0, 1});
  AddMesh("Quad", testing::QuadMesh(), material, {0, 0, 0}, {4, 4, 1});
  auto mystery = MakeMaterial("Unlit/Texture");
  mystery->set_mainTexture("nowhere");
  // Sits at z -1, nearer to the camera at z -10 than the big quad, so it covers the middle. It is
  // 0.5 of 2 visible units high, a quarter of the screen, which leaves pixel (10, 10) to the big
  // quad.
  AddMesh("Small", testing::QuadMesh(), mystery, {0, 0, -1}, {0.5f, 0.5f, 1});
  const auto frame = Frame();
  // The fallback lights a face turned to the camera less than fully; green stays green.
  const engine::Color fallback = PixelAt(frame, 10, 10);
  // Bounds instead of an exact colour, since the fallback's lighting scales the green while red
  // stays near zero.
  EXPECT_GT(fallback.g, 0.5f);
  EXPECT_LT(fallback.r, 0.05f);
  EXPECT_THAT(PixelAt(frame, kWidth / 2, kHeight / 2), NearColor(engine::Color{1, 1, 1, 1}));
  const auto& problems = renderer().problems();
  // Searches for the shader's name within each message, so the wording around it may change.
  EXPECT_NE(std::find_if(problems.begin(), problems.end(),
                         [](const std::string& p) { return p.find("Game/Unheard") != p.npos; }),
            problems.end());
}

TEST_F(RenderTest, CullingMasksDepthOrderAndClearFlagsDecideWhatEachCameraAdds) {
  auto red = MakeMaterial("Unlit/Color");
  red->set_color({1, 0, 0, 1});
  auto blue = MakeMaterial("Unlit/Color");
  blue->set_color({0, 0, 1, 1});
  AddMesh("Left", testing::QuadMesh(), red, {-1, 0, 0});
  auto& right = AddMesh("Right", testing::QuadMesh(), blue, {1, 0, 0});
  right.scene_object().set_layer(8);

  engine::Camera& world = AddCamera("World", {0, 0, -5}, {0, 0, 0, 1});
  // Bit n of the mask stands for layer n, so this shows every layer except 8, where the right quad
  // lives. The overlay's mask below is the exact opposite.
  world.cullingMask = ~(1 << 8);
  world.depth = 0;
  // Drawn later (higher depth), clearing only depth: it adds layer 8 over the first picture.
  engine::Camera& overlay = AddCamera("Overlay", {0, 0, -5});
  overlay.cullingMask = 1 << 8;
  overlay.depth = 1;
  overlay.clearFlags = engine::CameraClearFlags::Depth;
  auto frame = Frame();
  const engine::Vector3 left_at = world.WorldToScreenPoint({-1, 0, 0});
  const engine::Vector3 right_at = world.WorldToScreenPoint({1, 0, 0});
  // Screen points count y from the bottom, while picture rows run from the top: y 0 maps to row
  // kHeight - 1. The world camera's points serve for the overlay too, as both cameras stand at the
  // same place with the same view.
  auto at = [&](const engine::ScreenPixels& f, engine::Vector3 p) {
    return PixelAt(f, static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  EXPECT_THAT(at(frame, left_at), NearColor(engine::Color{1, 0, 0, 1}));
  EXPECT_THAT(at(frame, right_at), NearColor(engine::Color{0, 0, 1, 1}));

  // A solid clear of the overlay wipes the world camera's picture.
  overlay.clearFlags = engine::CameraClearFlags::SolidColor;
  // Yellow now replaces the red quad, because the overlay does not draw its layer. The blue quad
  // is drawn after the clear and stays.
  overlay.backgroundColor = {1, 1, 0, 1};
  frame = Frame();
  EXPECT_THAT(at(frame, left_at), NearColor(engine::Color{1, 1, 0, 1}));
  EXPECT_THAT(at(frame, right_at), NearColor(engine::Color{0, 0, 1, 1}));

  // Swapping the depths puts the world camera last: its clear hides the overlay.
  overlay.depth = -1;
  frame = Frame();
  EXPECT_THAT(at(frame, left_at), NearColor(engine::Color{1, 0, 0, 1}));
  EXPECT_THAT(at(frame, right_at), NearColor(engine::Color{0, 0, 0, 1}));
}

TEST_F(RenderTest, PerspectiveAndOrthographicCamerasGolden) {
  auto lit = MakeMaterial("Standard");
  lit->set_color({0.9f, 0.6f, 0.2f, 1});
  auto& near_cube = AddMesh("Near", testing::CubeMesh(), lit, {-1.2f, 0, 0});
  near_cube.transform().set_eulerAngles({30, 45, 0});
  auto other = MakeMaterial("Standard");
  other->set_color({0.2f, 0.6f, 0.9f, 1});
  // The camera stands at z -5, so the cubes are about 5 and 11 units away and the far one appears
  // at a little under half the size. Both have the same size and rotation, which leaves distance
  // as the difference in scale.
  auto& far_cube = AddMesh("Far", testing::CubeMesh(), other, {1.2f, 0, 6});
  far_cube.transform().set_eulerAngles({30, 45, 0});
  engine::Camera& camera = AddCamera("Camera", {0, 0.5f, -5});
  EXPECT_TRUE(testing::MatchesGolden("cameras_frustum", Frame()));
  camera.orthographic = true;
  camera.orthographicSize = 2;
  // Orthographic: the far cube is as large as the near one.
  EXPECT_TRUE(testing::MatchesGolden("cameras_orthographic", Frame()));
}

TEST_F(RenderTest, ACameraWithATargetTextureDrawsIntoItAndNotOntoTheScreen) {
  auto red = MakeMaterial("Unlit/Color");
  red->set_color({1, 0, 0, 1});
  AddMesh("Quad", testing::QuadMesh(), red, {0, 0, 0}, {10, 10, 1});
  engine::Camera& offscreen = AddCamera("Offscreen", {0, 0, -5});
  offscreen.targetTexture = std::make_shared<engine::RenderTexture>(32, 16);
  // The pixel size follows the target texture, not the screen.
  EXPECT_EQ(offscreen.pixelWidth(), 32);
  const auto frame = Frame();
  EXPECT_THAT(PixelAt(frame, 10, 10), NearColor(engine::Color{0, 0, 0, 1}));

  // The toolkit shows the texture: what the camera drew reaches the screen through the UI pass.
  const engine::RenderTexture* texture = offscreen.targetTexture.get();
  renderer().set_ui_source([texture](uikit::UiDrawList& list) {
    list.width = kWidth;
    list.height = kHeight;
    // Each vertex is a position in pixels followed by its texture coordinates. The four make a 40
    // by 40 square in the top-left corner, and the indices split it into two triangles along the
    // 0-2 diagonal.
    list.vertices = {{0, 0, 0, 0}, {40, 0, 1, 0}, {40, 40, 1, 1}, {0, 40, 0, 1}};
    list.indices = {0, 1, 2, 0, 2, 3};
    uikit::UiDrawBatch batch;
    batch.texture.kind = uikit::UiTextureRef::Kind::Render;
    batch.texture.render = texture;
    batch.texture.key = reinterpret_cast<std::uintptr_t>(texture);
    batch.index_count = 6;
    list.batches.push_back(batch);
  });
  const auto shown = Frame();
  // (20, 20) lies inside the square and shows the camera's red; (60, 20) lies outside and stays
  // black.
  EXPECT_THAT(PixelAt(shown, 20, 20), NearColor(engine::Color{1, 0, 0, 1}));
  EXPECT_THAT(PixelAt(shown, 60, 20), NearColor(engine::Color{0, 0, 0, 1}));
}

TEST_F(RenderTest, TheShaderLevelOfDetailPicksTheVariantAndFallsBackToTheLowest) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -10});
  camera.orthographic = true;
  camera.orthographicSize = 1;
  auto material = MakeMaterial("Standard");
  // Black leaves the emission as the source of green, so the green channel tells which variant was
  // drawn.
  material->set_color({0, 0, 0, 1});
  material->SetColor("_EmissionColor", {0, 1, 0, 1});  // drawn by the "Full" variant only
  AddMesh("Quad", testing::QuadMesh(), material, {0, 0, 0}, {4, 4, 1});
  const int cx = kWidth / 2, cy = kHeight / 2;
  EXPECT_GT(PixelAt(Frame(), cx, cy).g, 0.9f);
  engine().shaders().set_globalMaximumLOD(200);  // "Simple" (150) is the highest that fits
  EXPECT_LT(PixelAt(Frame(), cx, cy).g, 0.05f);
  // The global limit is lifted first, so that the next result comes from the shader's own limit
  // alone.
  engine().shaders().set_globalMaximumLOD(engine::ShaderLibrary::kNoLODLimit);
  material->shader()->set_maximumLOD(100);  // nothing fits: the lowest variant, "Simple"
  EXPECT_LT(PixelAt(Frame(), cx, cy).g, 0.05f);
  material->shader()->set_maximumLOD(engine::ShaderLibrary::kNoLODLimit);
}

TEST_F(RenderTest, DebugLinesAreDrawnOverTheWorldForOneFrame) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -10});
  camera.orthographic = true;
  camera.orthographicSize = 1;
  camera.scene_object().set_tag("MainCamera");
  auto white = MakeMaterial("Unlit/Color");
  AddMesh("Wall", testing::QuadMesh(), white, {0, 0, 0}, {10, 10, 1});
  auto& debug = engine().Context<engine::DebugDraw>();
  // A horizontal line through the middle, behind the wall: the overlay ignores depth.
  debug.AddLine({-2, 0, 5}, {2, 0, 5}, {1, 0, 0, 1});
  auto frame = Frame();
  // The frame uses up the queued lines, which is why they have to be added again for each frame.
  EXPECT_TRUE(debug.lines().empty());
  bool red_row = false;
  // Height 0 falls on the border between the two middle rows, so the line may land on either. Low
  // green marks it: the wall is white with green 1, the line red with green 0, and red is 1 in
  // both.
  for (int y = kHeight / 2 - 1; y <= kHeight / 2; ++y) {
    red_row = red_row || PixelAt(frame, 30, y).g < 0.2f;
  }
  EXPECT_TRUE(red_row);
  frame = Frame();
  EXPECT_THAT(PixelAt(frame, 30, kHeight / 2), NearColor(engine::Color{1, 1, 1, 1}));
}

// Counts its post-render callbacks. It has to sit on the camera's own object, as the test attaches
// it.
class RenderProbe final : public engine::Behaviour {
 public:
  explicit RenderProbe(engine::SceneObject& owner) : Behaviour(owner) {}
  void OnPostRender() override { ++post_renders; }
  int post_renders = 0;
};

// Parameters are copied into the coroutine, so pointers are passed to reach the caller's objects.
// Those must outlive both rounds, which span two frames.
engine::Routine ReadAtEndOfFrame(engine::Graphics* graphics, engine::Camera* camera,
                                 std::vector<engine::Color>* seen) {
  for (int i = 0; i < 2; ++i) {
    co_yield engine::MakeWaitForEndOfFrame();
    const engine::ScreenPixels frame = graphics->ReadScreenPixels();
    // The first pixel, scaled from 0-255 to 0-1, stands for the whole picture because the scene is
    // nothing but background.
    seen->push_back({frame.rgba[0] / 255.0f, frame.rgba[1] / 255.0f, frame.rgba[2] / 255.0f, 1});
    // Set after this frame was drawn, so it shows up in the next one. Seeing red first and blue
    // second proves that each read gets its own frame's picture and not a stale one.
    camera->backgroundColor = {0, 0, 1, 1};
  }
}

TEST_F(RenderTest, ARoutineWaitingForTheEndOfTheFrameReadsThatFramesPictureAfterOnPostRender) {
  engine::Camera& camera = AddCamera("Camera", {0, 0, -10}, {1, 0, 0, 1});
  auto& probe = camera.scene_object().AddComponent<RenderProbe>();
  std::vector<engine::Color> seen;
  engine().routines().Start(probe, ReadAtEndOfFrame(engine().graphics(), &camera, &seen));
  engine().RunFrame();
  engine().RunFrame();
  // Stops the test if the routine was not resumed once per frame, as the lines below index both
  // entries.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_THAT(seen[0], NearColor(engine::Color{1, 0, 0, 1}));
  EXPECT_THAT(seen[1], NearColor(engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(probe.post_renders, 2);
}

}  // namespace
}  // namespace hearth

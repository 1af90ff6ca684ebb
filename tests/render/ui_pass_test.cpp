// The UI pass: a hand-made toolkit draw list over the world, one draw call per batch, textures
// cached by key (glyph pages uploaded again when their version moves), clipping and blending,
// and a 3D-object holder's subtree through the toolkit's projection.
#include <gtest/gtest.h>

#include "render/golden.h"
#include "render/render_fixture.h"

namespace hearth {
namespace {

using testing::NearColor;
using testing::RenderTest;
using testing::Rgba;

// Appends a rectangle of root pixels as one batch.
void UiQuad(uikit::UiDrawList& list, float x, float y, float w, float h, std::uint32_t rgba,
            uikit::UiTextureRef texture = {}, uikit::UiBlend blend = uikit::UiBlend::Normal,
            const uikit::UiClipRect* clip = nullptr) {
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  list.vertices.push_back({x, y, 0, 0, rgba});
  list.vertices.push_back({x + w, y, 1, 0, rgba});
  list.vertices.push_back({x + w, y + h, 1, 1, rgba});
  list.vertices.push_back({x, y + h, 0, 1, rgba});
  uikit::UiDrawBatch batch;
  batch.texture = texture;
  batch.blend = blend;
  batch.first_index = static_cast<std::uint32_t>(list.indices.size());
  batch.index_count = 6;
  if (clip != nullptr) {
    batch.clipped = true;
    batch.clip = *clip;
  }
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  list.batches.push_back(batch);
}

class UiPassTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    AddCamera("Camera", {0, 0, -10}, {0.2f, 0.2f, 0.3f, 1});
    image_ = testing::QuadrantTexture();
    coverage_.assign(8 * 8, 0);
    for (int i = 0; i < 8; ++i) coverage_[static_cast<std::size_t>(i * 8 + i)] = 255;  // a diagonal
    renderer().set_ui_source([this](uikit::UiDrawList& list) { Fill(list); });
  }
  uikit::UiTextureRef ImageRef() const {
    uikit::UiTextureRef ref;
    ref.kind = uikit::UiTextureRef::Kind::Image;
    ref.image = image_.get();
    ref.key = reinterpret_cast<std::uintptr_t>(image_.get());
    return ref;
  }
  uikit::UiTextureRef GlyphRef() const {
    uikit::UiTextureRef ref;
    ref.kind = uikit::UiTextureRef::Kind::GlyphPage;
    ref.coverage = &coverage_;
    ref.width = ref.height = 8;
    ref.version = glyph_version_;
    ref.key = 77;
    return ref;
  }
  // The root is half the screen's size: the renderer scales it onto the viewport.
  void Fill(uikit::UiDrawList& list) {
    list.width = kWidth / 2.0f;
    list.height = kHeight / 2.0f;
    UiQuad(list, 0, 0, 80, 10, Rgba(255, 255, 255, 128));  // half-transparent white band
    UiQuad(list, 5, 15, 30, 30, Rgba(255, 255, 255), ImageRef());
    UiQuad(list, 40, 15, 30, 30, Rgba(255, 255, 0), GlyphRef());  // yellow text
    const uikit::UiClipRect clip{10, 50, 20, 5};
    UiQuad(list, 0, 48, 80, 12, Rgba(0, 255, 0), {}, uikit::UiBlend::Normal, &clip);
    UiQuad(list, 50, 48, 25, 12, Rgba(200, 0, 0), {}, uikit::UiBlend::Additive);
  }

  std::shared_ptr<const framework::Texture> image_;
  std::vector<std::uint8_t> coverage_;
  std::uint64_t glyph_version_ = 1;
};

TEST_F(UiPassTest, AListWithTexturesTextClippingAndBlendingGolden) {
  const engine::ScreenPixels frame = Frame();
  EXPECT_TRUE(testing::MatchesGolden("ui_draw_list", frame));
  EXPECT_EQ(renderer().lastFrameStats().draw_calls, 5);
  EXPECT_EQ(renderer().lastFrameStats().texture_uploads, 2);  // the image and the glyph page
  // Normal blending: half white over the camera's background.
  EXPECT_THAT(PixelAt(frame, 80, 10), NearColor(engine::Color{0.6f, 0.6f, 0.65f, 1}));
  // The image upright, scaled twice: its red top-left quadrant at (10..40, 30..60).
  EXPECT_THAT(PixelAt(frame, 20, 40), NearColor(engine::Color{1, 0, 0, 1}));
  // Text: yellow on the diagonal, background off it.
  const engine::Color text = PixelAt(frame, 84, 34);  // filtered: near the texel's centre
  EXPECT_GT(text.r, 0.8f);
  EXPECT_GT(text.g, 0.8f);
  EXPECT_LT(text.b, 0.1f);
  EXPECT_THAT(PixelAt(frame, 80 + 50, 30 + 7), NearColor(engine::Color{0.2f, 0.2f, 0.3f, 1}));
  // Clipped: green only inside (20..60, 100..110).
  EXPECT_THAT(PixelAt(frame, 40, 105), NearColor(engine::Color{0, 1, 0, 1}));
  EXPECT_THAT(PixelAt(frame, 70, 105), NearColor(engine::Color{0.2f, 0.2f, 0.3f, 1}));
  // Additive: red added to the background.
  EXPECT_THAT(PixelAt(frame, 120, 105),
              NearColor(engine::Color{0.2f + 200 / 255.0f, 0.2f, 0.3f, 1}));
}

TEST_F(UiPassTest, TexturesAreUploadedOnceAndAGlyphPageAgainWhenItsVersionMoves) {
  Frame();
  Frame();
  EXPECT_EQ(renderer().lastFrameStats().texture_uploads, 0);
  coverage_.assign(coverage_.size(), 255);
  ++glyph_version_;
  const engine::ScreenPixels frame = Frame();
  EXPECT_EQ(renderer().lastFrameStats().texture_uploads, 1);
  EXPECT_THAT(PixelAt(frame, 80 + 50, 30 + 7), NearColor(engine::Color{1, 1, 0, 1}));
}

TEST_F(UiPassTest, ABatchRunningPastTheIndicesIsSkippedAndTheRestIsDrawn) {
  renderer().set_ui_source([this](uikit::UiDrawList& list) {
    Fill(list);
    list.batches[1].index_count = 600;
  });
  EXPECT_THAT(PixelAt(Frame(), 20, 40), NearColor(engine::Color{0.2f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(renderer().lastFrameStats().draw_calls, 4);
}

TEST_F(UiPassTest, AHolderDrawsItsObjectThroughTheToolkitsProjectionCutToItsRectangle) {
  auto red = MakeMaterial("Unlit/Color");
  red->set_color({1, 0, 0, 1});
  // On a layer no camera draws: only the holder shows it.
  auto& model = AddMesh("Model", testing::CubeMesh(), red, {0, 0, 0});
  model.scene_object().set_layer(5);
  for (engine::Camera* c : engine().FindObjectsOfType<engine::Camera>()) c->cullingMask = ~(1 << 5);
  const engine::SceneObject* object = &model.scene_object();
  renderer().set_ui_source([object](uikit::UiDrawList& list) {
    list.width = kWidth;
    list.height = kHeight;
    uikit::UiDrawBatch holder;
    holder.object = object;
    holder.origin_x = 40;
    holder.origin_y = 60;
    holder.pixels_per_unit = 20;  // the unit cube is 20 pixels wide
    holder.clipped = true;
    holder.clip = {0, 0, 45, 120};  // cuts its right half at x = 45
    list.batches.push_back(holder);
  });
  const engine::ScreenPixels frame = Frame();
  EXPECT_THAT(PixelAt(frame, 35, 60), NearColor(engine::Color{1, 0, 0, 1}));
  EXPECT_THAT(PixelAt(frame, 48, 60), NearColor(engine::Color{0.2f, 0.2f, 0.3f, 1}));
  EXPECT_THAT(PixelAt(frame, 40, 40), NearColor(engine::Color{0.2f, 0.2f, 0.3f, 1}));
}

}  // namespace
}  // namespace hearth

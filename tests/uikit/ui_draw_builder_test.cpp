/*
 * Checks what a DrawListBuilder makes of a UI tree: where vertices land, how alpha, sorting and
 * clips pass down, when shapes share a batch, and how images, glyphs and 3D objects are
 * referenced. A test hangs objects on the fixture's root, calls Build and reads the refilled list,
 * either as raw vertices or as pixels through Rasterize. The batches point at textures and glyph
 * pages owned elsewhere, so those owners must be alive when the pointers are compared. Many tests
 * change one tree and build it again, so later checks depend on what was added, changed or
 * disposed before them.
 */
#include "uikit/ui_draw_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "draw_list_raster.h"
#include "support/test_engine.h"
#include "uikit/ui_button.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_image.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_object_holder.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {
namespace {

// Colours given to the UI carry red in the top byte and alpha in the lowest, so 0xFF0000FF is
// opaque red. The position is in the parent's coordinates.
std::shared_ptr<UiGraph> Box(Point position, Point size, std::uint32_t color) {
  auto graph = std::make_shared<UiGraph>();
  graph->set_position(position);
  graph->set_size(size);
  graph->set_shape(GraphShape::Rect);
  graph->set_fill_color(color);
  return graph;
}

// The 300 x 40 size is the field's box, not the extent of its glyphs; a test that needs another
// box or auto sizing sets it after this call.
std::shared_ptr<UiTextField> Label(Point position, std::string text, int size = 20) {
  auto field = std::make_shared<UiTextField>();
  field->set_position(position);
  field->set_size({300, 40});
  field->set_text(std::move(text));
  field->format().size = size;
  field->format().color = 0xFFFFFFFF;
  return field;
}

// Vertex colours are stored red first; these read them back.
std::uint32_t Alpha(const UiVertex& v) {
  // Vertices pack the other way round from the colours set on objects: a fill of 0x336699FF has
  // its red 0x33 in the lowest byte here and its alpha 0xFF in the highest.
  return v.rgba >> 24;
}
std::uint32_t Red(const UiVertex& v) {
  return v.rgba & 0xFF;
}

// One text system, one builder and one list serve a whole test, so repeated builds share the glyph
// atlas and the layouts cached in the fields. GoogleTest makes a new fixture for each test, so no
// tree or atlas carries over to the next.
class DrawBuilderTest : public ::testing::Test {
 protected:
  // No content scale is set, so positions on the root and vertex positions are the same numbers.
  void SetUp() override { root_->set_size({720, 1280}); }
  void Build(const std::string& png_name) {
    // Build replaces the old contents of list_, so a batch reference or vertex index taken before
    // this call must not be used after it.
    builder_.Build(*root_, list_);
    testing::MaybeWriteDrawListPng(list_, png_name);
  }
  const UiDrawBatch& OnlyBatch() {
    // A fatal ASSERT needs a function returning void, so the count is only an EXPECT, and at(0)
    // throws on an empty list instead of reading past its end. The returned reference points into
    // list_ and lasts until the next Build.
    EXPECT_EQ(list_.batches.size(), 1u);
    return list_.batches.at(0);
  }
  // The vertices a batch's triangles use, in the order they were made (row by row for a
  // rectangle or a nine-slice grid).
  std::vector<UiVertex> VerticesOf(const UiDrawBatch& batch) {
    // A rectangle's two triangles use 6 indices for 4 vertices. The set drops the repeats and
    // sorts the rest, and ascending index is the order of creation, so corner 0 is the top left
    // and corner 3 the bottom right.
    std::set<std::uint32_t> used(list_.indices.begin() + batch.first_index,
                                 list_.indices.begin() + batch.first_index + batch.index_count);
    std::vector<UiVertex> out;
    for (std::uint32_t index : used) out.push_back(list_.vertices[index]);
    return out;
  }

  // Members are constructed in declaration order, so text_ has to stay above builder_, which is
  // built from it.
  text::TextSystem text_;
  DrawListBuilder builder_{text_};
  std::shared_ptr<UiRoot> root_ = std::make_shared<UiRoot>();
  UiDrawList list_;
};

TEST_F(DrawBuilderTest, PlacementAndAlphaComposeDownTheTree) {
  auto panel = std::make_shared<UiComponent>();
  panel->set_position({300, 200});
  panel->set_size({200, 100});
  panel->set_pivot({0.5f, 0.5f});
  // An uneven scale and a rotation give different results when swapped, so composing the
  // transforms in the wrong order would move the corners checked below.
  panel->set_scale({2, 1.5f});
  panel->set_rotation(30);
  panel->set_alpha(0.5f);
  auto inner = std::make_shared<UiComponent>();
  inner->set_position({10, 20});
  inner->set_size({100, 50});
  inner->set_rotation(-15);
  inner->set_alpha(0.5f);
  auto box = Box({5, 5}, {40, 20}, 0xFF0000FF);
  inner->AddChild(box);
  panel->AddChild(inner);
  root_->AddChild(panel);
  Build("placement");

  // The panel and the inner component add no vertices of their own; the box's four are the whole
  // list.
  auto vertices = VerticesOf(OnlyBatch());
  ASSERT_EQ(vertices.size(), 4u);
  // The same corners hit-testing uses for the box.
  const Point corners[4] = {{0, 0}, {40, 0}, {0, 20}, {40, 20}};
  for (int i = 0; i < 4; ++i) {
    Point expected = box->LocalToTop(corners[i]);
    EXPECT_NEAR(vertices[i].x, expected.x, 1e-3) << i;
    EXPECT_NEAR(vertices[i].y, expected.y, 1e-3) << i;
    // The product is 63.75, so the expected 64 also requires rounding; cutting off the fraction
    // would give 63.
    EXPECT_EQ(Alpha(vertices[i]), 64u);  // 255 * 0.5 * 0.5
    EXPECT_EQ(Red(vertices[i]), 255u);
  }
}

// The red byte serves as a tag for each box: 1 is back, 2 is front, 3 is middle. They are added
// front first, so insertion order alone would give 2, 3, 1, while the sorting orders 0, 1, 2 give
// 1, 3, 2.
TEST_F(DrawBuilderTest, SortingOrderDecidesAndInvisibleSubtreesAreSkipped) {
  auto back = Box({0, 0}, {100, 100}, 0x010000FF);
  auto front = Box({50, 50}, {100, 100}, 0x020000FF);
  auto middle = Box({25, 25}, {100, 100}, 0x030000FF);
  front->set_sorting_order(2);
  middle->set_sorting_order(1);
  root_->AddChild(front);
  root_->AddChild(middle);
  root_->AddChild(back);
  auto hidden = std::make_shared<UiComponent>();
  hidden->set_visible(false);
  hidden->AddChild(Box({0, 0}, {10, 10}, 0x040000FF));
  root_->AddChild(hidden);
  auto faded = Box({0, 0}, {10, 10}, 0x050000FF);
  faded->set_alpha(0);
  root_->AddChild(faded);
  Build("sorting");

  auto vertices = VerticesOf(OnlyBatch());
  // Three boxes of four vertices each. The box under the hidden parent and the box with alpha 0
  // leave no vertices at all, not even transparent ones.
  ASSERT_EQ(vertices.size(), 12u);
  EXPECT_EQ(Red(vertices[0]), 1u);
  EXPECT_EQ(Red(vertices[4]), 3u);
  EXPECT_EQ(Red(vertices[8]), 2u);
}

TEST_F(DrawBuilderTest, ClippingComponentsCutTheirChildrenAndNestedClipsIntersect) {
  auto outer = std::make_shared<UiComponent>();
  outer->set_position({100, 100});
  outer->set_size({200, 200});
  outer->set_clips(true);
  auto inner = std::make_shared<UiComponent>();
  // Relative to the outer component, so on the root the inner one covers x 250 to 350 and y 50 to
  // 150. The outer clip covers 100 to 300 both ways, which leaves x 250 to 300 and y 100 to 150 in
  // common.
  inner->set_position({150, -50});
  inner->set_size({100, 100});
  inner->set_clips(true);
  inner->AddChild(Box({0, 0}, {300, 300}, 0xFF0000FF));
  outer->AddChild(Box({-50, -50}, {400, 400}, 0x00FF00FF));
  outer->AddChild(inner);
  root_->AddChild(outer);
  root_->AddChild(Box({0, 0}, {50, 50}, 0x0000FFFF));  // outside every clip
  Build("clipping");

  // All three boxes are plain fills, yet they cannot share a batch, because a batch carries a
  // single clip.
  ASSERT_EQ(list_.batches.size(), 3u);
  EXPECT_TRUE(list_.batches[0].clipped);
  EXPECT_EQ(list_.batches[0].clip, (UiClipRect{100, 100, 200, 200}));
  EXPECT_TRUE(list_.batches[1].clipped);
  EXPECT_EQ(list_.batches[1].clip, (UiClipRect{250, 100, 50, 50}));
  EXPECT_FALSE(list_.batches[2].clipped);
  // What the renderer shows: the red box only where both clips let it through.
  auto canvas = testing::Rasterize(list_);
  // The first point is inside both clips, the second only inside the outer one, so the green box
  // shows. The third is inside the inner rectangle but right of the outer edge at 300, so the
  // canvas background remains.
  EXPECT_EQ(canvas.At(275, 125), 0xFF0000FFu);
  EXPECT_EQ(canvas.At(275, 175), 0x00FF00FFu);
  EXPECT_EQ(canvas.At(320, 125), 0x202020FFu);
  // A clip with nothing left draws none of its children.
  inner->set_position({500, 500});
  Build("clipping_empty");
  EXPECT_EQ(list_.batches.size(), 2u);
}

TEST_F(DrawBuilderTest, NineSliceKeepsTheBorderAndStretchesTheMiddle) {
  auto texture =
      std::make_shared<framework::Texture>(testing::MakeTexture(30, 30, [](int x, int y) {
        // The 10 pixel rim is white and the centre blue, matching the grid set below, so a
        // misplaced slice shows up in the written picture.
        bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
        return border ? 0xFFFFFFFFu : 0x3060C0FFu;
      }));
  auto image = std::make_shared<UiImage>();
  image->set_texture(texture);
  image->set_scale9_grid(Scale9Grid{10, 10, 10, 10});
  image->set_position({20, 40});
  image->set_size({100, 50});
  root_->AddChild(image);
  Build("nine_slice");

  const UiDrawBatch& batch = OnlyBatch();
  EXPECT_EQ(batch.texture.kind, UiTextureRef::Kind::Image);
  EXPECT_EQ(batch.texture.image, texture.get());
  // Nine cells of two triangles make 9 * 6 = 54 indices, while neighbouring cells share their
  // corners and need just 4 * 4 = 16 vertices.
  EXPECT_EQ(batch.index_count, 54u);
  auto vertices = VerticesOf(batch);
  ASSERT_EQ(vertices.size(), 16u);
  // The borders keep their 10 pixels: from x = 20 the columns are 20, 20 + 10, 120 - 10 and 120.
  // Texture coordinates cut at 10/30 and 20/30 whatever the image's size, and serve both axes
  // because the texture is square.
  const float xs[4] = {20, 30, 110, 120}, ys[4] = {40, 50, 80, 90};
  const float us[4] = {0, 1.0f / 3, 2.0f / 3, 1};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const UiVertex& v = vertices[static_cast<std::size_t>(row * 4 + column)];
      EXPECT_FLOAT_EQ(v.x, xs[column]);
      EXPECT_FLOAT_EQ(v.y, ys[row]);
      EXPECT_FLOAT_EQ(v.u, us[column]);
      EXPECT_FLOAT_EQ(v.v, us[row]);
    }
  }
  // Smaller than its borders: they shrink alike and the middle vanishes.
  image->set_size({10, 30});
  Build("nine_slice_small");
  vertices = VerticesOf(OnlyBatch());
  EXPECT_FLOAT_EQ(vertices[1].x, 25);
  EXPECT_FLOAT_EQ(vertices[2].x, 25);
  EXPECT_FLOAT_EQ(vertices[4].y, 50);
  EXPECT_FLOAT_EQ(vertices[8].y, 60);
}

TEST_F(DrawBuilderTest, LoadersFillTheirRectangleAsTheyAreTold) {
  auto texture = std::make_shared<framework::Texture>(
      testing::MakeTexture(100, 50, [](int, int) { return 0xFFFFFFFFu; }));
  struct Case {
    LoaderFill fill;
    UiClipRect rect;
  };
  // None keeps the texture's own 100 x 50 and Scale stretches it over the loader. Fit takes the
  // smaller of 200/100 and 200/50, which is 2, giving 200 x 100, and centres it: (200 - 100) / 2 =
  // 50 from the top.
  const Case cases[] = {{LoaderFill::None, {0, 0, 100, 50}},
                        {LoaderFill::Scale, {0, 0, 200, 200}},
                        {LoaderFill::Fit, {0, 50, 200, 100}}};
  auto loader = std::make_shared<UiLoader>();
  loader->set_size({200, 200});
  loader->set_texture(texture);
  root_->AddChild(loader);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    loader->set_fill(c.fill);
    Build("loader");
    auto vertices = VerticesOf(OnlyBatch());
    EXPECT_FLOAT_EQ(vertices[0].x, c.rect.x);
    EXPECT_FLOAT_EQ(vertices[0].y, c.rect.y);
    EXPECT_FLOAT_EQ(vertices[3].x, c.rect.x + c.rect.width);
    EXPECT_FLOAT_EQ(vertices[3].y, c.rect.y + c.rect.height);
  }
  // A render texture shows in place of the texture while it is set and not released.
  auto frames = std::make_shared<engine::RenderTexture>(64, 32);
  frames->Clear(255, 0, 0, 255);
  loader->set_render_texture(frames);
  Build("loader_render");
  EXPECT_EQ(OnlyBatch().texture.kind, UiTextureRef::Kind::Render);
  EXPECT_EQ(OnlyBatch().texture.render, frames.get());
  // The batch carries the version beside the pointer, because the pixels of a render texture can
  // change while its address stays the same.
  EXPECT_EQ(OnlyBatch().texture.version, frames->version());
  // The loader still has the render texture set at this point; being released is enough to bring
  // back the ordinary texture.
  frames->Release();
  Build("loader_released");
  EXPECT_EQ(OnlyBatch().texture.kind, UiTextureRef::Kind::Image);
}

TEST_F(DrawBuilderTest, TextOfSeveralFieldsOnOnePageIsOneBatch) {
  for (int i = 0; i < 4; ++i)
    root_->AddChild(Label({20, 40.0f + 50 * i}, "Field " + std::to_string(i)));
  Build("text_fields");
  EXPECT_EQ(OnlyBatch().texture.kind, UiTextureRef::Kind::GlyphPage);
  // The batch refers to the page's coverage inside the atlas itself, so the addresses must match,
  // not merely the contents.
  EXPECT_EQ(OnlyBatch().texture.coverage, &text_.atlas().pages()[0].coverage);
  EXPECT_EQ(OnlyBatch().texture.version, text_.atlas().pages()[0].version);

  // Panels and text that do not overlap join the batches before them, whatever the order.
  root_->AddChild(Box({400, 40}, {100, 30}, 0x808080FF));
  // This label comes after a panel but lies clear of it, so it can go back into the text batch
  // without changing the picture. The panel after it joins the first panel in the same way,
  // leaving one text batch and one panel batch.
  root_->AddChild(Label({20, 300}, "After"));
  root_->AddChild(Box({400, 300}, {100, 30}, 0x808080FF));
  root_->AddChild(Box({0, 40}, {720, 10}, 0x808080FF));  // over field 0: drawn after it anyway
  Build("text_and_panels");
  EXPECT_EQ(list_.batches.size(), 2u);
  // Text over a panel drawn after the text batch cannot go back into it.
  root_->AddChild(Label({420, 300}, "Over"));
  Build("text_over_panel");
  ASSERT_EQ(list_.batches.size(), 3u);
  EXPECT_EQ(list_.batches[2].texture, list_.batches[0].texture);
}

// A stroke is the glyphs again around the text in the stroke colour, drawn before the text (and
// so under it), out to the stroke's width.
TEST_F(DrawBuilderTest, AStrokedFieldDrawsItsOutlineUnderTheText) {
  auto plain = Label({20, 40}, "Gold");
  root_->AddChild(plain);
  Build("stroke_none");
  const std::size_t glyph_vertices = list_.vertices.size();
  ASSERT_GT(glyph_vertices, 0u);
  // Taken before the stroke is set, because later builds put the stroke's copies at the front of
  // the list.
  const float plain_left = list_.vertices.front().x;

  plain->format().stroke_width = 2;
  plain->format().stroke_color = 0xFF0000FF;
  Build("stroke_thin");
  ASSERT_EQ(list_.vertices.size(), 9 * glyph_vertices) << "eight copies and the text";
  EXPECT_EQ(Red(list_.vertices.front()), 0xFFu);
  EXPECT_EQ(Red(list_.vertices.back()), 0xFFu) << "the text is white";
  float leftmost = 1e9f;
  // The copies come first and the text last, so the first eight ninths of the vertices are stroke
  // and the rest is text. Their leftmost point lies exactly the stroke width, 2, left of the plain
  // text.
  for (std::size_t i = 0; i < 8 * glyph_vertices; ++i) {
    EXPECT_EQ(list_.vertices[i].rgba, list_.vertices[0].rgba) << i;
    leftmost = std::min(leftmost, list_.vertices[i].x);
  }
  EXPECT_FLOAT_EQ(leftmost, plain_left - 2);
  for (std::size_t i = 8 * glyph_vertices; i < list_.vertices.size(); ++i) {
    EXPECT_EQ(Alpha(list_.vertices[i]), 0xFFu);
  }

  plain->format().stroke_width = 4;
  Build("stroke_wide");
  // At width 4 there are two rings of eight copies plus the text: 2 * 8 + 1 = 17.
  EXPECT_EQ(list_.vertices.size(), 17 * glyph_vertices) << "a second ring fills the corners";
  plain->format().stroke_color = 0xFF000000;  // transparent: no stroke
  Build("stroke_transparent");
  EXPECT_EQ(list_.vertices.size(), glyph_vertices);
}

TEST_F(DrawBuilderTest, AnUnchangedTextCostsNoLayout) {
  auto field = Label({10, 10}, "Hearth <b>demo</b>");
  field->set_markup(true);
  root_->AddChild(field);
  Build("unchanged");
  // Recorded after the first build, which has to compute the layout. From here on, an equal
  // counter and an equal layout pointer mean that the cached result was used.
  auto computed = text_.layouts_computed();
  auto layout = field->layout_cache().layout;
  auto vertices = list_.vertices;
  Build("unchanged");
  EXPECT_EQ(text_.layouts_computed(), computed);
  EXPECT_EQ(field->layout_cache().layout, layout);
  EXPECT_EQ(list_.vertices.size(), vertices.size());
  field->set_text("Hearth");
  Build("changed");
  // A changed text costs exactly one new layout, so drawing the field does not lay it out more
  // than once.
  EXPECT_EQ(text_.layouts_computed(), computed + 1);
}

TEST_F(DrawBuilderTest, AFieldDrawnThroughAnotherTextSystemIsLaidOutAgain) {
  // The field keeps its layout; its pages belong to the text system that made it.
  root_->AddChild(Label({10, 10}, "Hearth"));
  Build("first_system");
  // Each round destroys its text system at the end, and the next one may be allocated at the same
  // address. The address alone therefore cannot tell a field that its cached layout is stale.
  for (int round = 0; round < 2; ++round) {
    auto other = std::make_unique<text::TextSystem>();
    DrawListBuilder builder(*other);
    builder.Build(*root_, list_);
    ASSERT_EQ(list_.batches.size(), 1u);
    // Compared while the other system is still alive; once the round ends, list_ points into a
    // destroyed atlas until the next Build.
    EXPECT_EQ(list_.batches[0].texture.coverage, &other->atlas().pages()[0].coverage);
  }
  text_.SetFonts(text::FontSettings{});  // new fonts: a new atlas
  Build("fonts_changed");
  ASSERT_EQ(list_.batches.size(), 1u);
  EXPECT_EQ(list_.batches[0].texture.coverage, &text_.atlas().pages()[0].coverage);
}

TEST_F(DrawBuilderTest, AutoSizedTextTakesItsMeasuredSize) {
  auto both = Label({0, 0}, "auto sized");
  both->set_auto_size(TextAutoSize::Both);
  auto height = Label({0, 100}, "a long text that wraps over several lines of the field");
  height->set_size({120, 10});
  height->set_auto_size(TextAutoSize::Height);
  root_->AddChild(both);
  root_->AddChild(height);
  Build("auto_size");
  // The request has to repeat the label's size, colour and lack of wrapping, or the measured
  // numbers would belong to a different layout.
  text::TextRequest request{"auto sized", {}};
  request.params.style.size = 20;
  request.params.style.color = 0xFFFFFFFF;
  request.params.wrap = false;
  auto measured = text_.Layout(request);
  // The measured size is rounded up to whole units, so the box is never smaller than its text.
  EXPECT_FLOAT_EQ(both->size().x, std::ceil(measured->width));
  EXPECT_FLOAT_EQ(both->size().y, std::ceil(measured->height));
  EXPECT_FLOAT_EQ(height->size().x, 120);
  // The width stays at the 120 that was set and the height grows from 10 by wrapping. The measured
  // layout is a single line, so more than 2.5 times its height means at least three lines.
  EXPECT_GT(height->size().y, measured->height * 2.5f);
}

TEST_F(DrawBuilderTest, ProgressBarsButtonsAndGraphShapes) {
  auto bar = std::make_shared<UiProgressBar>();
  bar->set_size({200, 20});
  bar->set_value(30);
  bar->set_back_color(0x000000FF);
  bar->set_bar_color(0x00FF00FF);
  root_->AddChild(bar);
  Build("progress");
  auto vertices = VerticesOf(OnlyBatch());
  ASSERT_EQ(vertices.size(), 8u);
  // The background gives vertices 0 to 3 and the bar 4 to 7, so the last one is the bar's bottom
  // right corner: 30 percent of 200 is 60. At value 0 the bar adds no vertices.
  EXPECT_FLOAT_EQ(vertices[7].x, 60);
  bar->set_value(0);
  Build("progress_empty");
  EXPECT_EQ(VerticesOf(OnlyBatch()).size(), 4u);
  // Disposing takes the bar out of the root, so vertex 0 belongs to the button's background in the
  // checks that follow.
  bar->Dispose();

  auto button = std::make_shared<UiButton>();
  button->set_size({180, 64});
  button->set_title("OK");
  button->look().up_color = 0x336699FF;
  button->look().down_color = 0x993366FF;
  button->look().title_color = 0xFFFFFFFF;
  root_->AddChild(button);
  Build("button");
  ASSERT_EQ(list_.batches.size(), 2u);
  EXPECT_EQ(list_.batches[1].texture.kind, UiTextureRef::Kind::GlyphPage);
  EXPECT_EQ(Red(list_.vertices[0]), 0x33u);
  root_->TouchBegin(1, {20, 20});  // held down by a touch
  Build("button_pressed");
  EXPECT_EQ(Red(list_.vertices[0]), 0x99u);
  // The touch ends outside the button's 180 x 64 area, so the up colour has to come back without a
  // click.
  root_->TouchEnd(1, {400, 400});
  Build("button_released");
  EXPECT_EQ(Red(list_.vertices[0]), 0x33u);
  button->set_selected(true);
  Build("button_down");
  EXPECT_EQ(Red(list_.vertices[0]), 0x99u);
  // Pixel (5, 5) is close to the corner, away from the title's glyphs, so it shows the background
  // alone.
  auto canvas = testing::Rasterize(list_);
  EXPECT_EQ(canvas.At(5, 5), 0x993366FFu);
  button->Dispose();

  auto ellipse = std::make_shared<UiGraph>();
  ellipse->set_size({100, 60});
  ellipse->set_shape(GraphShape::Ellipse);
  ellipse->set_fill_color(0xFF0000FF);
  ellipse->set_line_width(4);
  ellipse->set_line_color(0x0000FFFF);
  root_->AddChild(ellipse);
  Build("ellipse");
  canvas = testing::Rasterize(list_);
  EXPECT_EQ(canvas.At(50, 30), 0xFF0000FFu);
  // On the middle row the ellipse begins at x = 0, so x = 2 falls on its 4 wide line, while (50,
  // 30) is the centre and shows the fill.
  EXPECT_EQ(canvas.At(2, 30), 0x0000FFFFu);
  EXPECT_EQ(canvas.At(2, 2), 0x202020FFu);  // the rectangle's corner is outside the ellipse
}

TEST_F(DrawBuilderTest, AGraphHoldingA3DObjectGivesAHolderBatch) {
  testing::TempDir dir;
  // The directory is declared before the engine, so it is destroyed after it and exists for the
  // engine's whole life.
  auto engine = testing::MakeTestEngine(dir.path());
  engine::SceneObject& model = engine->CreateObject("hero");
  root_->AddChild(Box({0, 0}, {720, 1280}, 0x000000FF));
  auto graph = std::make_shared<UiGraph>();
  graph->set_position({60, 560});
  graph->set_size({300, 400});
  graph->set_scale({2, 2});
  auto holder = std::make_shared<UiObjectHolder>(&model);
  graph->set_native_object(holder);
  root_->AddChild(graph);
  // The two boxes would otherwise share a batch; the object between them forces the order box,
  // object, box.
  root_->AddChild(Box({0, 0}, {10, 10}, 0x000000FF));  // cannot move behind the object
  Build("holder");
  ASSERT_EQ(list_.batches.size(), 3u);
  const UiDrawBatch& batch = list_.batches[1];
  EXPECT_EQ(batch.object, &model);
  // A holder batch has no triangles. It carries the object with an origin and a scale in place of
  // indices.
  EXPECT_EQ(batch.index_count, 0u);
  // The origin is the centre of the scaled graph: 60 + 300 * 2 / 2 = 360 and 560 + 400 * 2 / 2 =
  // 960. The graph's scale of 2 also doubles the 100 pixels per unit that the unscaled panel gets
  // further down.
  EXPECT_FLOAT_EQ(batch.origin_x, 360);
  EXPECT_FLOAT_EQ(batch.origin_y, 960);
  EXPECT_FLOAT_EQ(batch.pixels_per_unit, 200);
  // Without a target the holder gives no batch, so nothing separates the two boxes any more and
  // they merge into one.
  holder->ClearTarget();
  Build("holder_gone");
  EXPECT_EQ(list_.batches.size(), 1u);
  // A component's display object shows above its children, at the component's centre.
  auto panel = std::make_shared<UiComponent>();
  panel->set_position({100, 100});
  panel->set_size({200, 100});
  panel->AddChild(Box({0, 0}, {10, 10}, 0xFFFFFFFF));
  panel->AddNativeObject(std::make_shared<UiObjectHolder>(&model));
  root_->AddChild(panel);
  Build("display_object");
  ASSERT_EQ(list_.batches.size(), 2u);
  EXPECT_EQ(list_.batches[1].object, &model);
  // The centre of the panel: 100 + 200 / 2 = 200 and 100 + 100 / 2 = 150.
  EXPECT_FLOAT_EQ(list_.batches[1].origin_x, 200);
  EXPECT_FLOAT_EQ(list_.batches[1].origin_y, 150);
  EXPECT_FLOAT_EQ(list_.batches[1].pixels_per_unit, 100);
  EXPECT_FALSE(list_.batches[1].clipped);
  // Inside a clipping component the object is cut to its graph within that clip.
  panel->Dispose();
  auto window = std::make_shared<UiComponent>();
  window->set_size({200, 200});
  window->set_clips(true);
  auto inside = std::make_shared<UiGraph>();
  inside->set_position({100, 100});
  inside->set_size({300, 300});
  inside->set_native_object(std::make_shared<UiObjectHolder>(&model));
  window->AddChild(inside);
  root_->AddChild(window);
  Build("holder_clipped");
  ASSERT_EQ(list_.batches.size(), 2u);
  EXPECT_TRUE(list_.batches[1].clipped);
  // The graph covers 100 to 400 both ways and the window 0 to 200, so the object may show between
  // 100 and 200.
  EXPECT_EQ(list_.batches[1].clip, (UiClipRect{100, 100, 100, 100}));
}

TEST_F(DrawBuilderTest, MissingFontsDrawNoTextAndSayWhy) {
  // The font path is the only one given and does not exist, so the label cannot be laid out. The
  // box must still be drawn, and the builder's error has to name the path.
  text::TextSystem broken(text::FontSettings{{{"/nonexistent/font.ttf", "", 0}}});
  DrawListBuilder builder(broken);
  root_->AddChild(Box({0, 0}, {10, 10}, 0x000000FF));
  root_->AddChild(Label({0, 20}, "text"));
  builder.Build(*root_, list_);
  EXPECT_EQ(list_.batches.size(), 1u);
  EXPECT_NE(builder.text_error().find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace hearth::uikit

/*
 * Turns a tree of UI objects into one list of vertices, indices and batches. Build runs a pass in
 * which Walk goes through the tree from back to front, handing each child a DrawState with the
 * combined transform, alpha and clip. Shapes, images and text end in Grid or Ellipse, which append
 * vertices to the list at once but collect indices per batch, so that a later draw can still join
 * an earlier batch. Finish has to run last, as it joins those indices together and fills in the
 * glyph pages. Native objects become barrier batches that no other draw joins or passes.
 */
#include "uikit/ui_draw_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "uikit/ui_button.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_object_holder.h"
#include "uikit/ui_progress_bar.h"

namespace hearth::uikit {
namespace {

using Affine = DrawListBuilder::Affine;

// The result applies local first and parent second. With a parent that scales by 2 and moves by
// 10, a local offset of 5 becomes 2 * 5 + 10 = 20.
Affine Compose(const Affine& parent, const Affine& local) {
  return {parent.a * local.a + parent.c * local.b,
          parent.b * local.a + parent.d * local.b,
          parent.a * local.c + parent.c * local.d,
          parent.b * local.c + parent.d * local.d,
          parent.a * local.tx + parent.c * local.ty + parent.tx,
          parent.b * local.tx + parent.d * local.ty + parent.ty};
}

// The object's own coordinates into its parent's, as UiObject::LocalToParent maps points.
Affine LocalTransform(const UiObject& object) {
  Point size = object.size();
  Point pivot{object.pivot().x * size.x, object.pivot().y * size.y};
  // Origin is where the pivot lands in the parent. When the position is not the anchor it names
  // the unrotated, unscaled top left corner, so a 100 by 40 object at (10, 10) with pivot (0.5,
  // 0.5) has its origin at (60, 30).
  Point origin = object.pivot_as_anchor()
                     ? object.position()
                     : Point{object.position().x + pivot.x, object.position().y + pivot.y};
  float radians = object.rotation() * std::numbers::pi_v<float> / 180.0f;
  float cos = std::cos(radians), sin = std::sin(radians);
  Affine m;
  m.a = cos * object.scale().x;
  m.b = sin * object.scale().x;
  m.c = -sin * object.scale().y;
  m.d = cos * object.scale().y;
  // The translation is solved so that the pivot maps onto the origin, which makes rotation and
  // scale turn around the pivot. With pivot x 50, origin x 60 and scale 2, tx is 60 - 100 = -40,
  // and local x 50 lands on 60 again.
  m.tx = origin.x - m.a * pivot.x - m.c * pivot.y;
  m.ty = origin.y - m.b * pivot.x - m.d * pivot.y;
  return m;
}

// 0xRRGGBBAA, faded by alpha, into the vertex's byte order (red in the lowest byte).
std::uint32_t VertexColor(std::uint32_t rgba, float alpha) {
  std::uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
  // Only the alpha byte is faded: 0xFF8000FF at alpha 0.5 rounds 127.5 to 128 and gives
  // 0x800080FF. Alpha is expected within 0 to 1, since a product above 255 does not fit the top
  // byte.
  auto a = static_cast<std::uint32_t>(std::lround(static_cast<float>(rgba & 0xFF) * alpha));
  return r | (g << 8) | (b << 16) | (a << 24);
}

bool Invisible(std::uint32_t rgba, float alpha) {
  return (rgba & 0xFF) == 0 || alpha <= 0;
}

// The reference borrows the texture by pointer and uses its address as the key, so the texture has
// to live as long as the draw list is in use.
UiTextureRef ImageRef(const framework::Texture& texture) {
  UiTextureRef ref;
  ref.kind = UiTextureRef::Kind::Image;
  ref.image = &texture;
  ref.width = texture.width();
  ref.height = texture.height();
  ref.key = reinterpret_cast<std::uintptr_t>(&texture);
  return ref;
}

text::HAlign ToAlign(TextAlign align) {
  return align == TextAlign::Center  ? text::HAlign::Center
         : align == TextAlign::Right ? text::HAlign::Right
                                     : text::HAlign::Left;
}

text::VAlign ToVerticalAlign(TextVerticalAlign align) {
  return align == TextVerticalAlign::Middle   ? text::VAlign::Middle
         : align == TextVerticalAlign::Bottom ? text::VAlign::Bottom
                                              : text::VAlign::Top;
}

// Cuts the state's clip to the bounding box (in root pixels) of the rectangle of `size` in the
// state's coordinates; nested clips intersect. False when nothing is left.
bool CutTo(DrawListBuilder::DrawState& state, Point size) {
  const Affine& m = state.transform;
  // All four corners are needed because a rotated rectangle has its extremes at any of them. The
  // clip is the upright box around it: a square of 100 turned by 45 degrees gives a box about 141
  // wide.
  Point corners[4] = {m.Apply({0, 0}), m.Apply({size.x, 0}), m.Apply({size.x, size.y}),
                      m.Apply({0, size.y})};
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const Point& p : corners) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // An outer clip from 0 to 100 and a box from 50 to 150 leave 50 to 100, stored as x 50 and width
  // 50.
  if (state.clipped) {
    x0 = std::max(x0, state.clip.x), y0 = std::max(y0, state.clip.y);
    x1 = std::min(x1, state.clip.x + state.clip.width);
    y1 = std::min(y1, state.clip.y + state.clip.height);
  }
  // Rectangles that merely touch leave no area. The state is not modified on this path.
  if (x1 <= x0 || y1 <= y0) return false;
  state.clipped = true;
  state.clip = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

// Uses a builder for this one call, so its batch storage is not carried over to the next. With
// null packages, a loader that has only a package url draws nothing.
void BuildDrawList(UiRoot& root, UiDrawList& list, text::TextSystem& text,
                   PackageRegistry* packages) {
  DrawListBuilder(text, packages).Build(root, list);
}

void DrawListBuilder::Build(UiRoot& root, UiDrawList& list) {
  std::uint64_t generation = text_.atlas().generation();
  BuildOnce(root, list);
  // The atlas started over during the build: the text drawn before that points at pages that
  // are gone. A second pass lays it out again on the new pages.
  if (text_.atlas().generation() != generation) BuildOnce(root, list);
}

void DrawListBuilder::BuildOnce(UiRoot& root, UiDrawList& list) {
  // Clearing the list and resetting the count here is what allows Build to repeat a pass without
  // leftovers. The batches themselves stay allocated, and NewBatch takes them up again.
  list.Clear();
  list.width = root.size().x;
  list.height = root.size().y;
  list_ = &list;
  batch_count_ = 0;
  text_error_.clear();
  DrawState top;
  if (root.visible() && !root.disposed()) {
    // Of the root's own state only visibility, alpha and size count here. Its children start from
    // the default transform, and its position, scale and native objects are not applied.
    top.alpha = root.alpha();
    for (const auto& child : root.DrawOrder()) Walk(*child, top);
  }
  Finish(list);
  // list_ is valid only during a pass; Grid and Ellipse write through it.
  list_ = nullptr;
}

void DrawListBuilder::Walk(UiObject& object, const DrawState& parent) {
  if (!object.visible() || object.disposed()) return;
  auto* field = dynamic_cast<UiTextField*>(&object);
  // Sizing comes before LocalTransform because the pivot offset is a fraction of the size; with
  // the old size the field would stand in the wrong place for this pass.
  if (field != nullptr && field->auto_size() != TextAutoSize::None) AutoSize(*field);
  DrawState state = parent;
  state.transform = Compose(parent.transform, LocalTransform(object));
  state.alpha = parent.alpha * object.alpha();
  // Alpha multiplies down the tree, so a fully faded object hides its descendants as well and the
  // walk can stop here.
  if (state.alpha <= 0) return;
  // The object's own content is drawn before CutTo, so clipping applies to its children and native
  // objects, while its background is bound only by the clips of its ancestors.
  DrawContent(object, state);
  auto* component = dynamic_cast<UiComponent*>(&object);
  if (component == nullptr) return;
  if (component->child_count() == 0 && component->native_objects().empty()) return;
  if (component->clips() && !CutTo(state, object.size())) return;  // nothing can show
  for (const auto& child : component->DrawOrder()) Walk(*child, state);
  // The component's display objects show above its children.
  for (const auto& native : component->native_objects()) {
    if (auto* holder = dynamic_cast<UiObjectHolder*>(native.get()))
      AddHolder(*holder, object.size(), state);
  }
}

void DrawListBuilder::AddHolder(const UiObjectHolder& holder, Point size, const DrawState& state) {
  const engine::SceneObject* target = holder.target();
  if (target == nullptr) return;
  // The object stands at the rectangle's centre, at 100 pixels a unit scaled as it is. Inside a
  // clipping component it is cut to its rectangle within that clip.
  DrawState cut = state;
  // The cut happens only under an existing clip. Without one the object may reach beyond the
  // rectangle.
  if (cut.clipped && !CutTo(cut, size)) return;
  // These bounds overlap any ordinary draw, and the barrier flag is set afterwards because
  // NewBatch resets it. Together they keep later UI from joining a batch beneath the object, which
  // would draw it on the wrong side.
  PendingBatch& pending = NewBatch({}, cut, {-1e30f, -1e30f, 1e30f, 1e30f});
  pending.barrier = true;
  Point centre = state.transform.Apply({size.x / 2, size.y / 2});
  pending.batch.object = target;
  pending.batch.origin_x = centre.x;
  pending.batch.origin_y = centre.y;
  // The root of the determinant is the average scale of both axes and ignores rotation and
  // mirroring. Scales of 2 by 2, or of 4 by 1, both have a determinant of 4 and give 200 pixels a
  // unit.
  pending.batch.pixels_per_unit = 100 * std::sqrt(std::abs(state.transform.a * state.transform.d -
                                                           state.transform.b * state.transform.c));
}

// The first cast that matches decides, so a type derived from another one tested here would have
// to come before it. An object that matches none draws nothing itself, though Walk still visits
// its children if it is a component.
void DrawListBuilder::DrawContent(UiObject& object, const DrawState& state) {
  if (auto* image = dynamic_cast<UiImage*>(&object)) {
    if (image->texture()) {
      const framework::Texture& texture = *image->texture();
      DrawTexture(ImageRef(texture), texture.width(), texture.height(), image->scale9_grid(),
                  object.size(), image->color(), state);
    }
  } else if (auto* loader = dynamic_cast<UiLoader*>(&object)) {
    DrawLoader(*loader, state);
  } else if (auto* field = dynamic_cast<UiTextField*>(&object)) {
    if (const auto* layout = LayoutFor(field->layout_cache(), field->text(), FieldParams(*field))) {
      const TextFormat& format = field->format();
      // The stroke goes first so that the glyphs themselves cover its inner part.
      if (format.stroke_width > 0) {
        DrawTextStroke(*layout, state, format.stroke_width, format.stroke_color);
      }
      DrawText(*layout, state);
    }
  } else if (auto* graph = dynamic_cast<UiGraph*>(&object)) {
    DrawGraph(*graph, state);
  } else if (auto* bar = dynamic_cast<UiProgressBar*>(&object)) {
    Point size = object.size();
    Rect(state, 0, 0, size.x, size.y, bar->back_color());
    // Lies over the back rectangle: a bar 200 wide at ratio 0.25 fills 50, and at ratio 0 Rect
    // drops the empty shape.
    Rect(state, 0, 0, size.x * static_cast<float>(bar->ratio()), size.y, bar->bar_color());
  } else if (auto* button = dynamic_cast<UiButton*>(&object)) {
    DrawButton(*button, state);
  }
}

void DrawListBuilder::DrawTexture(const UiTextureRef& texture, int width, int height,
                                  const std::optional<Scale9Grid>& grid, Point size,
                                  std::uint32_t color, const DrawState& state) {
  if (width <= 0 || height <= 0 || Invisible(color, state.alpha)) return;
  if (!grid) {
    float xs[2] = {0, size.x}, ys[2] = {0, size.y}, us[2] = {0, 1}, vs[2] = {0, 1};
    Grid(texture, state, xs, ys, us, vs, 1, 1, color);
    return;
  }
  // The border keeps its pixels; a rectangle smaller than both borders shrinks them alike.
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // The borders are clamped to the texture, so a grid reaching past its edge cannot give a
  // negative border or a coordinate outside 0 to 1.
  float left = static_cast<float>(std::min(grid->x, width));
  float right = std::max(0.0f, w - static_cast<float>(grid->x + grid->width));
  float top = static_cast<float>(std::min(grid->y, height));
  float bottom = std::max(0.0f, h - static_cast<float>(grid->y + grid->height));
  // For a texture 30 wide with a middle part of 10 at x 10, both borders are 10. Drawn 100 wide,
  // the columns stand at 0, 10, 90 and 100; drawn 10 wide, the factor is 0.5 and they stand at 0,
  // 5, 5 and 10, with the middle gone. The texture coordinates stay at 0, 1/3, 2/3 and 1 in both
  // cases.
  float shrink_x = left + right > size.x && left + right > 0 ? size.x / (left + right) : 1;
  float shrink_y = top + bottom > size.y && top + bottom > 0 ? size.y / (top + bottom) : 1;
  float xs[4] = {0, left * shrink_x, size.x - right * shrink_x, size.x};
  float ys[4] = {0, top * shrink_y, size.y - bottom * shrink_y, size.y};
  float us[4] = {0, left / w, (w - right) / w, 1};
  float vs[4] = {0, top / h, (h - bottom) / h, 1};
  Grid(texture, state, xs, ys, us, vs, 3, 3, color);
}

void DrawListBuilder::DrawLoader(UiLoader& loader, const DrawState& state) {
  UiTextureRef ref;
  // A render texture comes first, then a texture set on the loader, then the package url. A
  // released render texture counts as none, so the next source gets its turn.
  if (const auto& render = loader.render_texture(); render && !render->released()) {
    ref.kind = UiTextureRef::Kind::Render;
    ref.render = render.get();
    ref.width = render->width();
    ref.height = render->height();
    ref.version = render->version();
    ref.key = reinterpret_cast<std::uintptr_t>(render.get());
  } else if (loader.texture()) {
    ref = ImageRef(*loader.texture());
  } else if (packages_ != nullptr && loader.url().starts_with(PackageRegistry::kUrlScheme)) {
    auto asset = packages_->GetItemAssetByUrl(loader.url());
    if (!asset || asset->texture() == nullptr) return;
    ref = ImageRef(*asset->texture());  // the package keeps the asset
  } else {
    return;
  }
  Point size = loader.size();
  float w = static_cast<float>(ref.width), h = static_cast<float>(ref.height);
  // These values stretch the image over the whole box and stand for any fill mode not handled
  // below. None uses the image's own size from the top left corner and may reach past the box.
  float x0 = 0, y0 = 0, x1 = size.x, y1 = size.y;
  if (loader.fill() == LoaderFill::None) {
    x1 = w, y1 = h;
  } else if (loader.fill() == LoaderFill::Fit) {
    // The smaller ratio keeps the whole image inside. An image of 200 by 100 in a box of 100 by
    // 100 gets scale 0.5 and stands between y 25 and 75.
    float scale = std::min(size.x / w, size.y / h);
    x0 = (size.x - w * scale) / 2, y0 = (size.y - h * scale) / 2;
    x1 = x0 + w * scale, y1 = y0 + h * scale;
  }
  float xs[2] = {x0, x1}, ys[2] = {y0, y1}, us[2] = {0, 1}, vs[2] = {0, 1};
  Grid(ref, state, xs, ys, us, vs, 1, 1, 0xFFFFFFFF);
}

void DrawListBuilder::DrawGraph(UiGraph& graph, const DrawState& state) {
  Point size = graph.size();
  // A held native object takes the place of the shape; fill and line are then not drawn.
  if (auto* holder = dynamic_cast<UiObjectHolder*>(graph.native_object().get())) {
    AddHolder(*holder, size, state);
    return;
  }
  // Capped at half of each side, so that opposite edges can meet but not cross.
  float line = std::min({graph.line_width(), size.x / 2, size.y / 2});
  if (graph.shape() == GraphShape::Rect) {
    // The fill stops where the line begins, so a translucent line does not blend with the fill
    // beneath it.
    Rect(state, line, line, size.x - line, size.y - line, graph.fill_color());
    if (line > 0) {
      std::uint32_t color = graph.line_color();
      // Top and bottom run the full width and the sides fit between them, so no corner is painted
      // twice. At 100 by 50 with a line of 2, the sides run from y 2 to 48.
      Rect(state, 0, 0, size.x, line, color);
      Rect(state, 0, size.y - line, size.x, size.y, color);
      Rect(state, 0, line, line, size.y - line, color);
      Rect(state, size.x - line, line, size.x, size.y - line, color);
    }
  } else if (graph.shape() == GraphShape::Ellipse) {
    Ellipse(state, size, line, 0, graph.fill_color());
    if (line > 0) Ellipse(state, size, 0, line, graph.line_color());
  }
}

void DrawListBuilder::DrawButton(UiButton& button, const DrawState& state) {
  const ButtonLook& look = button.look();
  bool down = button.selected() || button.pressed();
  // Image and grid are chosen by the same condition, so a pressed button without a down image
  // keeps the up image with its own grid. The plain colours serve only when the chosen image is
  // missing.
  const auto& image = down && look.down_image ? look.down_image : look.up_image;
  const auto& grid = down && look.down_image ? look.down_grid : look.up_grid;
  Point size = button.size();
  if (image) {
    DrawTexture(ImageRef(*image), image->width(), image->height(), grid, size, 0xFFFFFFFF, state);
  } else {
    Rect(state, 0, 0, size.x, size.y, down ? look.down_color : look.up_color);
  }
  if (button.title().empty()) return;
  text::TextParams params;
  // Without a set size the title follows the button's height: 40 gives 18, while a height of 10
  // gives the minimum of 8.
  params.style.size = look.title_size > 0 ? static_cast<float>(look.title_size)
                                          : std::max(8.0f, std::round(size.y * 0.45f));
  params.style.color = look.title_color;
  params.width = size.x;
  params.height = size.y;
  params.wrap = false;
  params.align = text::HAlign::Center;
  params.valign = text::VAlign::Middle;
  if (const auto* layout = LayoutFor(button.title_cache(), button.title(), params))
    DrawText(*layout, state);
}

// The result is both the layout request and part of the cache key, so a change to any value set
// here, colour included, leads to a new layout.
text::TextParams DrawListBuilder::FieldParams(const UiTextField& field) const {
  const TextFormat& format = field.format();
  text::TextParams params;
  params.style.size = static_cast<float>(format.size);
  params.style.color = format.color;
  params.style.bold = format.bold;
  params.style.italic = format.italic;
  params.markup = field.markup();
  params.align = ToAlign(format.align);
  params.valign = ToVerticalAlign(format.vertical_align);
  params.line_spacing = format.line_spacing;
  params.letter_spacing = format.letter_spacing;
  // A bitmap font of a package ("ui://...") is not a font file of the list.
  if (!format.font.starts_with("ui://")) params.font = format.font;
  // A dimension is passed on only where the field fixes it; the ones left out are those AutoSize
  // reads back from the finished layout.
  switch (field.auto_size()) {
    case TextAutoSize::Both:  // one line per paragraph, the box is the text
      params.wrap = false;
      break;
    case TextAutoSize::Height:
      params.width = field.size().x;
      break;
    case TextAutoSize::None:
      params.width = field.size().x;
      params.height = field.size().y;
      break;
  }
  return params;
}

// The size set here is not among the parameters FieldParams uses for the same mode, so the later
// call in DrawContent can reuse this layout. Empty text or a font error leaves the size as it was.
void DrawListBuilder::AutoSize(UiTextField& field) {
  const auto* layout = LayoutFor(field.layout_cache(), field.text(), FieldParams(field));
  if (layout == nullptr) return;
  if (field.auto_size() == TextAutoSize::Both) {
    // Rounded up so that the box is never narrower than the text: a width of 50.2 becomes 51.
    field.set_size({std::ceil(layout->width), std::ceil(layout->height)});
  } else {
    field.set_size({field.size().x, std::ceil(layout->height)});
  }
}

// Returns a pointer borrowed from the cache, good until that cache is laid out again. Null means
// there is nothing to draw, either for empty text or after a font error, whose message is kept in
// text_error_.
const text::TextLayout* DrawListBuilder::LayoutFor(UiTextField::LayoutCache& cache,
                                                   const std::string& text,
                                                   const text::TextParams& params) {
  if (text.empty()) return nullptr;
  bool current = cache.layout && cache.request.params == params && cache.request.text == text &&
                 text_.IsCurrent(*cache.layout);
  if (!current) {
    try {
      cache.request.text = text;
      cache.request.params = params;
      cache.layout = text_.Layout(cache.request);
    } catch (const text::FontError& error) {
      // The request already matches the failing text by now; dropping the layout makes the next
      // call try again instead of drawing the previous text.
      cache.layout.reset();
      text_error_ = error.what();
      return nullptr;
    }
  }
  return cache.layout.get();
}

void DrawListBuilder::DrawText(const text::TextLayout& layout, const DrawState& state) {
  DrawGlyphs(layout, state, 0, 0, std::nullopt);
}

// A given colour replaces that of each quad, which is how a stroke paints marked-up text in one
// colour. The offsets are in the text's own coordinates, so strokes scale and rotate with it.
void DrawListBuilder::DrawGlyphs(const text::TextLayout& layout, const DrawState& state, float dx,
                                 float dy, std::optional<std::uint32_t> color) {
  const auto& pages = text_.atlas().pages();
  for (const auto& quad : layout.quads) {
    const std::uint32_t rgba = color.value_or(quad.color);
    if (Invisible(rgba, state.alpha) || quad.page >= static_cast<int>(pages.size())) continue;
    const text::GlyphPage& page = pages[static_cast<std::size_t>(quad.page)];
    UiTextureRef ref;
    ref.kind = UiTextureRef::Kind::GlyphPage;
    ref.width = ref.height = text_.atlas().page_size();
    // Only the page id is stored for now. Finish looks the page up by it once the atlas has
    // stopped growing for this pass.
    ref.key = static_cast<std::uintptr_t>(page.id);
    float xs[2] = {quad.x0 + dx, quad.x1 + dx}, ys[2] = {quad.y0 + dy, quad.y1 + dy};
    float us[2] = {quad.u0, quad.u1}, vs[2] = {quad.v0, quad.v1};
    Grid(ref, state, xs, ys, us, vs, 1, 1, rgba);
  }
}

void DrawListBuilder::DrawTextStroke(const text::TextLayout& layout, const DrawState& state,
                                     int width, std::uint32_t color) {
  // Eight copies around the glyphs make an outline as wide as asked without a distance field;
  // wide strokes get a second ring half way so the corners stay filled.
  const auto ring = [&](float r) {
    // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance as the straight
    // ones.
    const float d = r * 0.7071f;
    const float offsets[8][2] = {{-r, 0},  {r, 0},  {0, -r}, {0, r},
                                 {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (const auto& o : offsets) DrawGlyphs(layout, state, o[0], o[1], color);
  };
  // Widths above 16 are drawn as 16. A width of 2 takes one ring of eight copies, and a width of 4
  // takes two, at 2 and at 4.
  const auto w = static_cast<float>(std::min(width, 16));
  if (w > 2) ring(w / 2);
  ring(w);
}

// Takes two corners, not a position and a size. Empty or inverted rectangles are dropped, so
// callers can pass the results of their arithmetic unchecked.
void DrawListBuilder::Rect(const DrawState& state, float x0, float y0, float x1, float y1,
                           std::uint32_t color) {
  if (x1 <= x0 || y1 <= y0 || Invisible(color, state.alpha)) return;
  float xs[2] = {x0, x1}, ys[2] = {y0, y1}, us[2] = {0, 1}, vs[2] = {0, 1};
  Grid({}, state, xs, ys, us, vs, 1, 1, color);
}

// A filled ellipse inset from the rectangle, or with width > 0 a ring of that width.
void DrawListBuilder::Ellipse(const DrawState& state, Point size, float inset, float width,
                              std::uint32_t color) {
  float rx = size.x / 2 - inset, ry = size.y / 2 - inset;
  if (rx <= 0 || ry <= 0 || Invisible(color, state.alpha)) return;
  // One segment for every two units of the larger radius, within 16 to 96: a radius of 10 gets 16,
  // 100 gets 50 and 400 gets 96. The object's scale is not taken into account.
  int segments = std::clamp(static_cast<int>(std::max(rx, ry) / 2), 16, 96);
  Point centre{size.x / 2, size.y / 2};
  Bounds bounds{1e30f, 1e30f, -1e30f, -1e30f};
  auto& vertices = list_->vertices;
  auto first = static_cast<std::uint32_t>(vertices.size());
  std::uint32_t rgba = VertexColor(color, state.alpha);
  auto add = [&](Point local) {
    Point p = state.transform.Apply(local);
    bounds.x0 = std::min(bounds.x0, p.x), bounds.y0 = std::min(bounds.y0, p.y);
    bounds.x1 = std::max(bounds.x1, p.x), bounds.y1 = std::max(bounds.y1, p.y);
    vertices.push_back({p.x, p.y, 0.5f, 0.5f, rgba});
  };
  for (int i = 0; i < segments; ++i) {
    float angle =
        2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    Point unit{std::cos(angle), std::sin(angle)};
    add({centre.x + unit.x * rx, centre.y + unit.y * ry});
    // A ring stores outer and inner points in turn. An axis narrower than the width has its inner
    // radius stopped at 0, so the ring closes instead of turning inside out.
    if (width > 0) {
      add({centre.x + unit.x * std::max(0.0f, rx - width),
           centre.y + unit.y * std::max(0.0f, ry - width)});
    }
  }
  // The centre is added last and so has index first + n, the shared corner of the fan's triangles.
  if (width <= 0) add(centre);
  auto& indices = BatchFor({}, state, bounds).indices;
  auto n = static_cast<std::uint32_t>(segments);
  for (std::uint32_t i = 0; i < n; ++i) {
    // The modulo joins the last segment back to the first point.
    std::uint32_t next = (i + 1) % n;
    if (width > 0) {
      std::uint32_t o0 = first + 2 * i, i0 = o0 + 1, o1 = first + 2 * next, i1 = o1 + 1;
      indices.insert(indices.end(), {o0, o1, i1, o0, i1, i0});
    } else {
      indices.insert(indices.end(), {first + n, first + i, first + next});
    }
  }
}

// xs and us need columns + 1 entries, ys and vs rows + 1. Cells share their corners, so a 3 by 3
// grid takes 16 vertices and 54 indices. Vertices go in before the batch is chosen, because
// BatchFor needs the bounds of the transformed points.
void DrawListBuilder::Grid(const UiTextureRef& texture, const DrawState& state, const float* xs,
                           const float* ys, const float* us, const float* vs, int columns, int rows,
                           std::uint32_t color) {
  auto& vertices = list_->vertices;
  auto first = static_cast<std::uint32_t>(vertices.size());
  std::uint32_t rgba = VertexColor(color, state.alpha);
  Bounds bounds{1e30f, 1e30f, -1e30f, -1e30f};
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      Point p = state.transform.Apply({xs[column], ys[row]});
      bounds.x0 = std::min(bounds.x0, p.x), bounds.y0 = std::min(bounds.y0, p.y);
      bounds.x1 = std::max(bounds.x1, p.x), bounds.y1 = std::max(bounds.y1, p.y);
      vertices.push_back({p.x, p.y, us[column], vs[row], rgba});
    }
  }
  auto& indices = BatchFor(texture, state, bounds).indices;
  auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::uint32_t a =
          first + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(column);
      // The corners run clockwise from the top left on an upright grid. With a stride of 4, the
      // cell in row 1, column 2 has a = first + 6, b = first + 7, c = first + 11 and d = first +
      // 10.
      std::uint32_t b = a + 1, c = a + stride + 1, d = a + stride;
      indices.insert(indices.end(), {a, b, c, a, c, d});
    }
  }
}

// The latest batch of the same texture, clip and blend that no later batch overlaps where this
// draw goes; else a new one.
DrawListBuilder::PendingBatch& DrawListBuilder::BatchFor(const UiTextureRef& texture,
                                                         const DrawState& clipped_state,
                                                         const Bounds& bounds) {
  // A draw wholly inside its clip needs no scissor, and so can join unclipped batches.
  DrawState state = clipped_state;
  const UiClipRect& clip = state.clip;
  if (state.clipped && bounds.x0 >= clip.x && bounds.y0 >= clip.y &&
      bounds.x1 <= clip.x + clip.width && bounds.y1 <= clip.y + clip.height) {
    state.clipped = false;
  }
  auto matches = [&](const PendingBatch& pending) {
    const UiDrawBatch& b = pending.batch;
    return !pending.barrier && b.texture == texture && b.clipped == state.clipped &&
           (!state.clipped || b.clip == state.clip) && b.blend == UiBlend::Normal;
  };
  // The bounds must grow with each draw that joins, or a later overlap test would miss this one
  // and reorder draws across it.
  auto joined = [&](PendingBatch& pending) -> PendingBatch& {
    pending.bounds.x0 = std::min(pending.bounds.x0, bounds.x0);
    pending.bounds.y0 = std::min(pending.bounds.y0, bounds.y0);
    pending.bounds.x1 = std::max(pending.bounds.x1, bounds.x1);
    pending.bounds.y1 = std::max(pending.bounds.y1, bounds.y1);
    return pending;
  };
  int looked = 0;
  // Searches backwards through a limited number of batches, which bounds the cost of each draw.
  for (std::size_t i = batch_count_; i-- > 0 && looked < kMergeLookBack; ++looked) {
    PendingBatch& pending = batches_[i];
    // A match is accepted before the overlap test, since indices within one batch keep their order
    // and the new draw still lands on top. For batches A at x 0 to 50 and B at 60 to 90 in the
    // same row, a draw of A's kind at 100 to 150 joins A, but one at 80 to 120 overlaps B and
    // starts a new batch.
    if (matches(pending)) return joined(pending);
    if (pending.barrier || pending.bounds.Overlaps(bounds)) break;
  }
  return NewBatch(texture, state, bounds);
}

DrawListBuilder::PendingBatch& DrawListBuilder::NewBatch(const UiTextureRef& texture,
                                                         const DrawState& state,
                                                         const Bounds& bounds) {
  if (batch_count_ == batches_.size()) batches_.emplace_back();
  PendingBatch& fresh = batches_[batch_count_++];
  // A reused entry may still hold an object, clip or texture from an earlier pass, so the whole
  // batch is reset. Clearing the indices normally keeps their memory for the new ones.
  fresh.batch = UiDrawBatch{};
  fresh.batch.texture = texture;
  fresh.batch.clipped = state.clipped;
  if (state.clipped) fresh.batch.clip = state.clip;
  fresh.indices.clear();
  fresh.bounds = bounds;
  fresh.barrier = false;
  return fresh;
}

// Lays the batches' indices out one after another and points glyph-page batches at their pages
// as they are at the end (pages added during the build may have moved them).
void DrawListBuilder::Finish(UiDrawList& list) {
  const auto& pages = text_.atlas().pages();
  for (std::size_t i = 0; i < batch_count_; ++i) {
    PendingBatch& pending = batches_[i];
    UiDrawBatch batch = pending.batch;
    // Native object batches have no indices but must stay, as their place in the list sets what is
    // drawn before and after them.
    if (batch.object == nullptr && pending.indices.empty()) continue;
    batch.first_index = static_cast<std::uint32_t>(list.indices.size());
    batch.index_count = static_cast<std::uint32_t>(pending.indices.size());
    list.indices.insert(list.indices.end(), pending.indices.begin(), pending.indices.end());
    if (batch.texture.kind == UiTextureRef::Kind::GlyphPage) {
      for (const auto& page : pages) {
        // The key of a glyph batch is its page id. The coverage pointer leads into the atlas, so
        // the list depends on those pages staying where they are while it is in use.
        if (page.id != batch.texture.key) continue;
        batch.texture.coverage = &page.coverage;
        batch.texture.version = page.version;
      }
    }
    list.batches.push_back(batch);
  }
}

}  // namespace hearth::uikit

#pragma once
// Builds the toolkit's draw list (ui_draw_list.h) from a root: walks the tree in drawing order
// (children by sorting order, invisible subtrees skipped), composes position, pivot, scale,
// rotation and alpha down the tree, and draws images (nine-slice where they have a grid),
// loaders, text fields (through the text library), progress bars, graphs (their shape, or a
// holder batch for a 3D-object holder) and buttons, cutting the children of clipping
// components to their rectangle. A draw joins an earlier batch of the same texture, clip and
// blend when nothing drawn after that batch overlaps it, so the batches are few.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/text_system.h"
#include "uikit/package_registry.h"
#include "uikit/ui_draw_list.h"
#include "uikit/ui_image.h"
#include "uikit/ui_root.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {

class UiButton;
class UiGraph;
class UiLoader;
class UiObjectHolder;

class DrawListBuilder {
 public:
  // packages resolves loaders' "ui://" URLs; without it such loaders draw nothing.
  explicit DrawListBuilder(text::TextSystem& text, PackageRegistry* packages = nullptr)
      : text_(text), packages_(packages) {}

  // Replaces the list's contents. Text fields sized automatically take their measured size.
  void Build(UiRoot& root, UiDrawList& list);
  // Why text was not drawn in the last build (the fonts failed to load), or empty.
  const std::string& text_error() const { return text_error_; }

  // How many earlier batches a draw looks back through for one to join.
  static constexpr int kMergeLookBack = 16;

  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  // What a draw inherits from the objects above it.
  struct DrawState {
    Affine transform;
    float alpha = 1;
    bool clipped = false;
    UiClipRect clip;
  };

 private:
  struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const Bounds& o) const {
      return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
  };
  struct PendingBatch {
    UiDrawBatch batch;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    bool barrier = false;  // a holder batch: nothing joins a batch before it
  };

  void BuildOnce(UiRoot& root, UiDrawList& list);
  void Walk(UiObject& object, const DrawState& parent);
  void DrawContent(UiObject& object, const DrawState& state);
  void DrawTexture(const UiTextureRef& texture, int width, int height,
                   const std::optional<Scale9Grid>& grid, Point size, std::uint32_t color,
                   const DrawState& state);
  void DrawLoader(UiLoader& loader, const DrawState& state);
  void DrawGraph(UiGraph& graph, const DrawState& state);
  void DrawButton(UiButton& button, const DrawState& state);
  void AddHolder(const UiObjectHolder& holder, Point size, const DrawState& state);
  void DrawText(const text::TextLayout& layout, const DrawState& state);
  // The glyphs moved by (dx, dy), in their own colours or all in `color` (a stroke's copies).
  void DrawGlyphs(const text::TextLayout& layout, const DrawState& state, float dx, float dy,
                  std::optional<std::uint32_t> color);
  // The stroke behind a field's text: copies around it, `width` pixels out.
  void DrawTextStroke(const text::TextLayout& layout, const DrawState& state, int width,
                      std::uint32_t color);
  const text::TextLayout* LayoutFor(UiTextField::LayoutCache& cache, const std::string& text,
                                    const text::TextParams& params);
  void AutoSize(UiTextField& field);
  text::TextParams FieldParams(const UiTextField& field) const;

  void Rect(const DrawState& state, float x0, float y0, float x1, float y1, std::uint32_t color);
  void Ellipse(const DrawState& state, Point size, float inset, float width, std::uint32_t color);
  // A grid of (xs.size() x ys.size()) vertices in local coordinates, one quad per cell.
  void Grid(const UiTextureRef& texture, const DrawState& state, const float* xs, const float* ys,
            const float* us, const float* vs, int columns, int rows, std::uint32_t color);
  PendingBatch& BatchFor(const UiTextureRef& texture, const DrawState& state, const Bounds& bounds);
  PendingBatch& NewBatch(const UiTextureRef& texture, const DrawState& state, const Bounds& bounds);
  void Finish(UiDrawList& list);

  text::TextSystem& text_;
  PackageRegistry* packages_;
  UiDrawList* list_ = nullptr;
  std::vector<PendingBatch> batches_;
  std::size_t batch_count_ = 0;  // batches_ keeps its vectors between builds
  std::string text_error_;
};

// One build with a builder of its own.
void BuildDrawList(UiRoot& root, UiDrawList& list, text::TextSystem& text,
                   PackageRegistry* packages = nullptr);

}  // namespace hearth::uikit

#pragma once
// What the toolkit's tree looks like for one frame, ready for a GPU: textured, coloured
// triangles in root pixels (origin top left, y down), cut into batches that each need one draw
// call (same texture, same clip, same blend). Built on the main thread by the toolkit, drawn by
// the renderer; the list only borrows its textures for the frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/scene_object.h"
#include "framework/resource/texture.h"

namespace hearth::uikit {

// A texture the renderer caches by `key`: a decoded image, a render texture, or a page of a
// glyph atlas (one 8-bit coverage channel; the vertex colour gives the text its colour).
struct UiTextureRef {
  enum class Kind { None, Image, Render, GlyphPage };
  Kind kind = Kind::None;  // None: solid colour (the renderer uses a white texel)
  const framework::Texture* image = nullptr;
  const engine::RenderTexture* render = nullptr;
  // Glyph page: width * height bytes of coverage, its size and a version that moves whenever
  // glyphs are added (the renderer re-uploads then).
  const std::vector<std::uint8_t>* coverage = nullptr;
  int width = 0;
  int height = 0;
  std::uint64_t version = 0;
  // Identity across frames (the object's address for images and render textures, the page's
  // own id for glyph pages).
  std::uintptr_t key = 0;
  bool operator==(const UiTextureRef& o) const { return kind == o.kind && key == o.key; }
};

struct UiVertex {
  float x = 0, y = 0;               // root pixels
  float u = 0, v = 0;               // 0..1, v down (row 0 of the texture's pixels at v = 0)
  std::uint32_t rgba = 0xffffffff;  // premultiplied by nothing; r in the lowest byte
};

struct UiClipRect {
  float x = 0, y = 0, width = 0, height = 0;  // root pixels
  bool operator==(const UiClipRect&) const = default;
};

enum class UiBlend { Normal, Additive };

struct UiDrawBatch {
  UiTextureRef texture;
  bool clipped = false;
  UiClipRect clip;  // when clipped: pixels outside are not drawn (scissor)
  UiBlend blend = UiBlend::Normal;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
  // A 3D-object holder's place: no triangles (index_count 0); the renderer draws the object's
  // subtree here, in the toolkit's order, through an orthographic projection whose origin is
  // `origin` (root pixels) with `pixels_per_unit` pixels per world unit and y up, cut to the
  // holder's rectangle when clipped. The pointer is only valid while this list is drawn.
  const engine::SceneObject* object = nullptr;
  float origin_x = 0, origin_y = 0, pixels_per_unit = 100;
};

struct UiDrawList {
  float width = 0, height = 0;  // the root's size: the renderer maps it onto the viewport
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  std::vector<UiDrawBatch> batches;    // in drawing order, back to front
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

}  // namespace hearth::uikit

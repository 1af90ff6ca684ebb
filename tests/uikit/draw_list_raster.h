/*
 * Renders draw lists in software. Rasterize takes the batches in list order, limits each to its
 * clip, and fills its triangles pixel by pixel: barycentric weights interpolate texture
 * coordinates and vertex colours, the batch's texture is sampled, and the product is blended over
 * what earlier batches left, so list order is paint order. The resulting Canvas can be probed with
 * At or encoded by WritePng; MaybeWriteDrawListPng chains rendering and writing. Pixels are four
 * bytes each, R, G, B, A, in rows from the top, and MakeTexture fills its textures in the same
 * layout.
 */
#pragma once
// A debug aid: draws a UiDrawList on the CPU into RGBA pixels and writes them as a PNG, to look
// at what the toolkit builds without a GPU. The draw-list tests write their lists as PNGs into
// the folder named by HEARTH_DRAW_LIST_PNG when it is set (see docs/uikit-packages.md).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/resource/texture.h"
#include "uikit/ui_draw_list.h"

namespace hearth::testing {

// A texture of one colour (0xRRGGBBAA), or of a pattern given per pixel.
template <class Pixel>
framework::Texture MakeTexture(int width, int height, Pixel pixel) {
  // The cast comes first so that the product is computed in size_t, not in int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = pixel(x, y);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // The top byte is red: 0x1B2233FF is stored as 1B, 22, 33, FF.
      p[0] = c >> 24, p[1] = (c >> 16) & 0xFF, p[2] = (c >> 8) & 0xFF, p[3] = c & 0xFF;
    }
  }
  return framework::Texture(width, height, std::move(rgba));
}

struct Canvas {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // There is no range check: x must lie in [0, width) and y in [0, height).
  std::uint32_t At(int x, int y) const {  // 0xRRGGBBAA
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    // Each byte is widened before its shift; as a plain int, a red of 128 or more shifted by 24
    // would not fit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
  }
};

// Nearest-texel sampling, source-over blending, the batch's clip as a scissor; a holder batch
// shows as a magenta cross at its origin.
inline Canvas Rasterize(const uikit::UiDrawList& list, std::uint32_t background = 0x202020FF) {
  Canvas canvas;
  // Fractions of a pixel are dropped, and an empty list still gives a canvas of 1 x 1.
  canvas.width = std::max(1, static_cast<int>(list.width));
  canvas.height = std::max(1, static_cast<int>(list.height));
  canvas.rgba.resize(static_cast<std::size_t>(canvas.width) * canvas.height * 4);
  for (int i = 0; i < canvas.width * canvas.height; ++i) {
    canvas.rgba[i * 4] = background >> 24, canvas.rgba[i * 4 + 1] = (background >> 16) & 0xFF;
    canvas.rgba[i * 4 + 2] = (background >> 8) & 0xFF, canvas.rgba[i * 4 + 3] = background & 0xFF;
  }
  // Takes straight, not premultiplied, colour in 0..1. White at alpha 0.5 over a channel of 32
  // gives 127.5 + 16 = 143.5, stored as 144; alpha 1 replaces the pixel. It does not check x and
  // y, so callers must clip to the canvas first.
  auto blend = [&](int x, int y, float r, float g, float b, float a) {
    std::uint8_t* p = &canvas.rgba[(static_cast<std::size_t>(y) * canvas.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::lround(r * a * 255 + p[0] * (1 - a)));
    p[1] = static_cast<std::uint8_t>(std::lround(g * a * 255 + p[1] * (1 - a)));
    p[2] = static_cast<std::uint8_t>(std::lround(b * a * 255 + p[2] * (1 - a)));
    // Alpha accumulates as a + old * (1 - a); the cap keeps float rounding from passing 255 and
    // wrapping in the byte.
    p[3] =
        static_cast<std::uint8_t>(std::lround(std::min(1.0f, a + p[3] / 255.0f * (1 - a)) * 255));
  };
  // The result starts as opaque white, so a batch with no texture, or with one that has no pixels
  // to read, shows its plain vertex colours.
  auto sample = [](const uikit::UiTextureRef& t, float u, float v, float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 1;
    // Gives a texel index, which RGBA callers multiply by 4. In a texture 4 wide, u = 0.5 picks
    // column 2, while u = 1 would give 4 and is clamped to 3.
    auto texel = [&](int w, int h) {
      int x = std::clamp(static_cast<int>(u * w), 0, w - 1);
      int y = std::clamp(static_cast<int>(v * h), 0, h - 1);
      return static_cast<std::size_t>(y) * w + x;
    };
    if (t.kind == uikit::UiTextureRef::Kind::Image && t.image != nullptr) {
      const auto& px = t.image->pixels();
      std::size_t i = texel(t.image->width(), t.image->height()) * 4;
      for (int k = 0; k < 4; ++k) out[k] = px[i + k] / 255.0f;
    } else if (t.kind == uikit::UiTextureRef::Kind::Render && t.render != nullptr &&
               !t.render->pixels().empty()) {
      const auto& px = t.render->pixels();
      std::size_t i = texel(t.render->width(), t.render->height()) * 4;
      for (int k = 0; k < 4; ++k) out[k] = px[i + k] / 255.0f;
    } else if (t.kind == uikit::UiTextureRef::Kind::GlyphPage && t.coverage != nullptr) {
      // A glyph page holds one coverage byte per texel. It goes into alpha alone, so the text's
      // colour comes from the vertices.
      out[3] = (*t.coverage)[texel(t.width, t.height)] / 255.0f;
    }
  };
  for (const auto& batch : list.batches) {
    int cx0 = 0, cy0 = 0, cx1 = canvas.width, cy1 = canvas.height;
    if (batch.clipped) {
      // The clip grows outward to whole pixels: x 10.4 with width 5.2 covers columns 10 to 15, the
      // end 16 being exclusive. Starting from the canvas bounds also keeps blend inside the
      // buffer.
      cx0 = std::max(cx0, static_cast<int>(std::floor(batch.clip.x)));
      cy0 = std::max(cy0, static_cast<int>(std::floor(batch.clip.y)));
      cx1 = std::min(cx1, static_cast<int>(std::ceil(batch.clip.x + batch.clip.width)));
      cy1 = std::min(cy1, static_cast<int>(std::ceil(batch.clip.y + batch.clip.height)));
    }
    // A holder batch's indices are not drawn. The cross reaches 12 pixels each way, and each pixel
    // is tested against the clip because blend does no check.
    if (batch.object != nullptr) {
      int ox = static_cast<int>(batch.origin_x), oy = static_cast<int>(batch.origin_y);
      for (int d = -12; d <= 12; ++d) {
        if (ox + d >= cx0 && ox + d < cx1 && oy >= cy0 && oy < cy1) blend(ox + d, oy, 1, 0, 1, 1);
        if (ox >= cx0 && ox < cx1 && oy + d >= cy0 && oy + d < cy1) blend(ox, oy + d, 1, 0, 1, 1);
      }
      continue;
    }
    // Stops before an incomplete triple: with 7 indices, the triangles at 0 and 3 are drawn and
    // the last index is ignored.
    for (std::uint32_t i = batch.first_index; i + 2 < batch.first_index + batch.index_count;
         i += 3) {
      const uikit::UiVertex* v[3] = {&list.vertices[list.indices[i]],
                                     &list.vertices[list.indices[i + 1]],
                                     &list.vertices[list.indices[i + 2]]};
      // Twice the signed area; the sign depends on the winding. Dividing the weights by it makes
      // them positive inside for either winding, so nothing is culled.
      float area =
          (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
      // A degenerate triangle covers nothing and would divide by zero below.
      if (area == 0) continue;
      // The triangle's bounding box cut to the clip; x1 and y1 are exclusive.
      int x0 = std::max(cx0, static_cast<int>(std::floor(std::min({v[0]->x, v[1]->x, v[2]->x}))));
      int x1 = std::min(cx1, static_cast<int>(std::ceil(std::max({v[0]->x, v[1]->x, v[2]->x}))));
      int y0 = std::max(cy0, static_cast<int>(std::floor(std::min({v[0]->y, v[1]->y, v[2]->y}))));
      int y1 = std::min(cy1, static_cast<int>(std::ceil(std::max({v[0]->y, v[1]->y, v[2]->y}))));
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          // Off the pixel centre by a little, so no centre lies on an edge two triangles share.
          float px = x + 0.5004f, py = y + 0.5007f;
          // Each weight is the area of the part opposite its vertex over the whole. For (0,0),
          // (4,0), (0,4) the area is 16, and the point (1,1) gets w0 = (9 - 1) / 16 = 0.5, w1 =
          // 0.25 and w2 = 0.25.
          float w0 = ((v[1]->x - px) * (v[2]->y - py) - (v[2]->x - px) * (v[1]->y - py)) / area;
          float w1 = ((v[2]->x - px) * (v[0]->y - py) - (v[0]->x - px) * (v[2]->y - py)) / area;
          float w2 = 1 - w0 - w1;
          // A negative weight means the point is outside. Along the diagonal of a quad a pixel
          // thus passes for one triangle only; passing for both would blend a translucent colour
          // twice.
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          float u = w0 * v[0]->u + w1 * v[1]->u + w2 * v[2]->u;
          float t = w0 * v[0]->v + w1 * v[1]->v + w2 * v[2]->v;
          float texel[4];
          sample(batch.texture, u, t, texel);
          float color[4] = {0, 0, 0, 0};
          for (int k = 0; k < 3; ++k) {
            // Vertex colours have red in the lowest byte, the reverse of Canvas::At: 0x80332211 is
            // red 0x11, green 0x22, blue 0x33, alpha 0x80.
            std::uint32_t c = v[k]->rgba;
            float w = k == 0 ? w0 : k == 1 ? w1 : w2;
            for (int ch = 0; ch < 4; ++ch) color[ch] += w * ((c >> (8 * ch)) & 0xFF) / 255.0f;
          }
          // The texture is tinted by the vertex colour, channel by channel, alpha included.
          blend(x, y, color[0] * texel[0], color[1] * texel[1], color[2] * texel[2],
                color[3] * texel[3]);
        }
      }
    }
  }
  return canvas;
}

inline void WritePng(const std::filesystem::path& path, const Canvas& canvas) {
  auto png = framework::EncodePng(canvas.width, canvas.height, canvas.rgba);
  // Binary mode, since newline translation would corrupt the PNG on Windows.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Writes the list as <name>.png into $HEARTH_DRAW_LIST_PNG when that is set.
inline void MaybeWriteDrawListPng(const uikit::UiDrawList& list, const std::string& name) {
  const char* folder = std::getenv("HEARTH_DRAW_LIST_PNG");
  // An empty value counts as unset. Returning here also saves rendering the list in ordinary runs.
  if (folder == nullptr || *folder == 0) return;
  std::filesystem::create_directories(folder);
  // A second list written under the same name replaces the first.
  WritePng(std::filesystem::path(folder) / (name + ".png"), Rasterize(list));
}

}  // namespace hearth::testing

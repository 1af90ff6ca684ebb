#pragma once
// Lays text out: markup into styled spans, characters onto fonts (with fallback), runs shaped
// by HarfBuzz, lines wrapped at the box's width (Latin at word boundaries, CJK at any
// character), aligned in the box, glyphs rasterized into the atlas. The result is positioned
// glyph quads and the text's measured size. Layouts are cached by request, so an unchanged text
// costs one lookup; fonts load on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/font_set.h"
#include "text/glyph_atlas.h"
#include "text/text_style.h"

namespace hearth::text {

struct GlyphQuad {
  int page = 0;                          // index into the atlas's pages
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels in the box, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // 0..1 of the page
  std::uint32_t color = 0;               // 0xRRGGBBAA
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  float width = 0;   // the widest line
  float height = 0;  // all lines with their spacing
  int lines = 0;
  std::uint64_t atlas_generation = 0;  // the quads' pages are valid while the atlas has it
};

struct TextRequestHash {
  std::size_t operator()(const TextRequest& request) const;
};

class TextSystem {
 public:
  explicit TextSystem(FontSettings fonts = {}, AtlasSettings atlas = {});
  ~TextSystem();

  // Drops the fonts, the atlas and every cached layout; the new fonts load on next use.
  void SetFonts(FontSettings fonts);
  const FontSettings& font_settings() const { return font_settings_; }
  // Loads the fonts now if they are not yet; throws FontError naming the file that failed (and
  // again at every later call until the settings change).
  void LoadFonts();

  // Throws FontError when the fonts cannot be loaded.
  std::shared_ptr<const TextLayout> Layout(const TextRequest& request);
  bool IsCurrent(const TextLayout& layout) const {
    return layout.atlas_generation == atlas_.generation();
  }

  const GlyphAtlas& atlas() const { return atlas_; }
  std::size_t cached_layouts() const { return cache_.size(); }
  // How many layouts were computed rather than found in the cache.
  std::uint64_t layouts_computed() const { return layouts_computed_; }

  // The cache forgets everything when it holds this many layouts.
  static constexpr std::size_t kMaxCachedLayouts = 4096;

 private:
  struct Char;
  struct Glyph;
  std::shared_ptr<TextLayout> Compute(const TextRequest& request);
  void Shape(std::vector<Char>& chars, std::vector<Glyph>& glyphs,
             const std::vector<TextStyle>& styles, float letter_spacing);
  const AtlasGlyph& Rasterize(const Glyph& glyph);
  int FontFor(char32_t code_point);
  // The font a request names, or -1; each name is looked up (and warned about) once.
  int NamedFont(const std::string& name);

  FontSettings font_settings_;
  AtlasSettings atlas_settings_;
  std::unique_ptr<FontSet> fonts_;
  std::string font_error_;
  GlyphAtlas atlas_;
  std::unordered_map<TextRequest, std::shared_ptr<TextLayout>, TextRequestHash> cache_;
  std::unordered_map<char32_t, int> font_of_;
  std::unordered_map<std::string, int> named_fonts_;
  std::uint64_t layouts_computed_ = 0;
};

}  // namespace hearth::text

#pragma once
// Rasterized glyphs packed into pages of one 8-bit coverage channel. Each page's version moves
// when glyphs are added to it, so a renderer re-uploads only what changed. Pages are added when
// one is full, up to a bound; past it the atlas starts over (every page emptied and the atlas's
// generation changed), and whoever keeps page coordinates lays its text out again. No two
// atlases of the process share a generation.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hearth::text {

struct AtlasSettings {
  int page_size = 1024;  // pixels, square
  int max_pages = 4;     // the bound: max_pages * page_size^2 bytes at most
};

struct GlyphPage {
  std::uint64_t id = 0;  // unique in the process, a renderer's cache key
  std::uint64_t version = 0;
  std::vector<std::uint8_t> coverage;  // size * size bytes, rows top to bottom
};

// Where a glyph's bitmap sits in the atlas and how it is placed against the pen.
struct AtlasGlyph {
  int page = -1;  // -1: the glyph has no pixels (a space)
  int x = 0, y = 0, width = 0, height = 0;
  int left = 0;  // from the pen to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
};

struct GlyphKey {
  int face = 0;
  unsigned glyph = 0;
  int size = 0;
  int flags = 0;  // bold / italic
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key.glyph) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(key.face) << 48) ^
         (static_cast<std::uint64_t>(key.size) << 8) ^ static_cast<std::uint64_t>(key.flags);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(AtlasSettings settings = {});

  const AtlasGlyph* Find(const GlyphKey& key) const;
  // Copies a bitmap (pitch bytes a row) into the atlas. A glyph larger than a page is kept
  // without pixels. May start the atlas over (see above) before placing it.
  const AtlasGlyph& Add(const GlyphKey& key, int width, int height, int pitch,
                        const std::uint8_t* pixels, int left, int top);

  int page_size() const { return settings_.page_size; }
  const std::vector<GlyphPage>& pages() const { return pages_; }
  std::uint64_t generation() const { return generation_; }
  std::size_t glyph_count() const { return glyphs_.size(); }

 private:
  bool Place(int width, int height, int& page, int& x, int& y);
  void AddPage();
  void StartOver();

  AtlasSettings settings_;
  std::vector<GlyphPage> pages_;
  std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
  // The open shelf of the last page.
  int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
  std::uint64_t generation_;
};

}  // namespace hearth::text

#include "text/glyph_atlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace hearth::text {
namespace {

// One pixel of empty coverage around each glyph keeps bilinear sampling from its neighbours.
constexpr int kAtlasPadding = 1;

std::atomic<std::uint64_t> atlas_next_page_id{1};
// Generations are unique in the process, so a layout made on another atlas (another text
// system, or this one before its fonts changed) is never taken for a current one.
std::atomic<std::uint64_t> atlas_next_generation{1};

}  // namespace

GlyphAtlas::GlyphAtlas(AtlasSettings settings)
    : settings_(settings), generation_(atlas_next_generation++) {
  settings_.page_size = std::max(settings_.page_size, 16);
  settings_.max_pages = std::max(settings_.max_pages, 1);
}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
  auto it = glyphs_.find(key);
  return it == glyphs_.end() ? nullptr : &it->second;
}

void GlyphAtlas::AddPage() {
  GlyphPage page;
  page.id = atlas_next_page_id++;
  page.coverage.assign(static_cast<std::size_t>(settings_.page_size) * settings_.page_size, 0);
  pages_.push_back(std::move(page));
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
}

void GlyphAtlas::StartOver() {
  pages_.clear();
  glyphs_.clear();
  generation_ = atlas_next_generation++;
  AddPage();
}

// Shelf packing: glyphs go left to right on the open shelf, a new shelf below when the row is
// full, a new page when the page is.
bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
  int size = settings_.page_size;
  if (pages_.empty()) AddPage();
  if (shelf_x_ + width > size) {
    shelf_y_ += shelf_height_;
    shelf_x_ = 0;
    shelf_height_ = 0;
  }
  if (shelf_y_ + height > size) {
    if (static_cast<int>(pages_.size()) >= settings_.max_pages) return false;
    AddPage();
  }
  page = static_cast<int>(pages_.size()) - 1;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += width;
  shelf_height_ = std::max(shelf_height_, height);
  return true;
}

const AtlasGlyph& GlyphAtlas::Add(const GlyphKey& key, int width, int height, int pitch,
                                  const std::uint8_t* pixels, int left, int top) {
  AtlasGlyph glyph;
  glyph.left = left;
  glyph.top = top;
  int padded_width = width + 2 * kAtlasPadding;
  int padded_height = height + 2 * kAtlasPadding;
  bool fits = width > 0 && height > 0 && padded_width <= settings_.page_size &&
              padded_height <= settings_.page_size;
  if (fits) {
    int page = 0, x = 0, y = 0;
    if (!Place(padded_width, padded_height, page, x, y)) {
      StartOver();
      Place(padded_width, padded_height, page, x, y);
    }
    GlyphPage& target = pages_[static_cast<std::size_t>(page)];
    for (int row = 0; row < height; ++row) {
      std::memcpy(
          &target.coverage[static_cast<std::size_t>(y + kAtlasPadding + row) * settings_.page_size +
                           x + kAtlasPadding],
          pixels + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(width));
    }
    ++target.version;
    glyph.page = page;
    glyph.x = x + kAtlasPadding;
    glyph.y = y + kAtlasPadding;
    glyph.width = width;
    glyph.height = height;
  }
  return glyphs_[key] = glyph;
}

}  // namespace hearth::text

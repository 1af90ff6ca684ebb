/*
 * Adds small glyph bitmaps to an atlas and reads the results back through its pages, its lookup
 * and its counters. Add places a glyph and returns its entry, Find returns that entry by key, and
 * a page's version tells that its pixels changed. The generation tells that the whole atlas was
 * emptied and started again, which drops the earlier entries.
 */
#include "text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace hearth::text {
namespace {

// Keys made here differ in the glyph number alone, so two numbers give two atlas entries.
GlyphKey AtlasKey(unsigned glyph) {
  return {0, glyph, 20, 0};
}

TEST(GlyphAtlasTest, CopiesPixelsAndMovesThePageVersion) {
  GlyphAtlas atlas({64, 2});
  std::vector<std::uint8_t> pixels = {1, 2, 3, 0xAA, 4, 5, 6, 0xAA};  // 3 wide, pitch 4
  const AtlasGlyph& glyph = atlas.Add(AtlasKey(1), 3, 2, 4, pixels.data(), 1, 2);
  ASSERT_EQ(glyph.page, 0);
  const GlyphPage& page = atlas.pages()[0];
  EXPECT_EQ(page.version, 1u);
  // Coverage is one byte per pixel in rows of 64, the page size given to the atlas.
  auto at = [&](int x, int y) { return page.coverage[static_cast<std::size_t>(y) * 64 + x]; };
  EXPECT_EQ(at(glyph.x, glyph.y), 1);
  EXPECT_EQ(at(glyph.x + 2, glyph.y + 1), 6);
  EXPECT_EQ(at(glyph.x + 3, glyph.y), 0);  // the pitch's padding is not copied
  EXPECT_EQ(atlas.Find(AtlasKey(1)), &glyph);
  EXPECT_EQ(atlas.Find(AtlasKey(2)), nullptr);
}

TEST(GlyphAtlasTest, GrowsPagesThenStartsOverAtItsBound) {
  // 20 x 20 glyphs take 22 x 22 with padding: two shelves of two on a 64-pixel page.
  GlyphAtlas atlas({64, 2});
  std::vector<std::uint8_t> pixels(400, 255);
  // A third glyph across would need 3 x 22 = 66 pixels, so four fill the page.
  for (unsigned g = 0; g < 4; ++g) atlas.Add(AtlasKey(g), 20, 20, 20, pixels.data(), 0, 0);
  EXPECT_EQ(atlas.pages().size(), 1u);
  EXPECT_EQ(atlas.pages()[0].version, 4u);
  atlas.Add(AtlasKey(4), 20, 20, 20, pixels.data(), 0, 0);
  ASSERT_EQ(atlas.pages().size(), 2u);
  EXPECT_EQ(atlas.Find(AtlasKey(4))->page, 1);
  EXPECT_NE(atlas.pages()[0].id, atlas.pages()[1].id);
  for (unsigned g = 5; g < 8; ++g) atlas.Add(AtlasKey(g), 20, 20, 20, pixels.data(), 0, 0);
  std::uint64_t generation = atlas.generation();
  // The temporary atlas takes the next number, so this must run before another atlas is made or
  // this one starts over.
  EXPECT_EQ(generation, GlyphAtlas({64, 2}).generation() - 1);  // unique per atlas
  // Both pages full: the ninth glyph starts the atlas over instead of growing past the bound.
  const AtlasGlyph& ninth = atlas.Add(AtlasKey(8), 20, 20, 20, pixels.data(), 0, 0);
  EXPECT_NE(atlas.generation(), generation);
  EXPECT_EQ(atlas.pages().size(), 1u);
  EXPECT_EQ(ninth.page, 0);
  EXPECT_EQ(atlas.Find(AtlasKey(0)), nullptr);
  EXPECT_EQ(atlas.glyph_count(), 1u);
}

TEST(GlyphAtlasTest, KeepsEmptyAndOversizedGlyphsWithoutPixels) {
  GlyphAtlas atlas({64, 1});
  std::uint64_t generation = atlas.generation();
  std::vector<std::uint8_t> big(100 * 100, 1);
  // Page -1 marks an entry without pixels.
  EXPECT_EQ(atlas.Add(AtlasKey(1), 0, 0, 0, nullptr, 0, 0).page, -1);
  EXPECT_EQ(atlas.Add(AtlasKey(2), 100, 100, 100, big.data(), 0, 0).page, -1);
  EXPECT_EQ(atlas.generation(), generation);
  EXPECT_NE(atlas.Find(AtlasKey(2)), nullptr);
}

}  // namespace
}  // namespace hearth::text

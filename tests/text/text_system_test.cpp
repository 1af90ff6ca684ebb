/*
 * Lays out short strings with real fonts and checks the measured size, line count, quads and atlas
 * pages. A request goes through markup, font choice, line breaking and alignment, and comes back
 * as a layout whose quads point into atlas pages. Most expectations compare one layout with
 * another instead of fixing pixel numbers, so they hold for whatever metrics the fonts have. Later
 * tests cover the reuse of layouts, the moment they go stale, and fonts that cannot be loaded.
 */
#include "text/text_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace hearth::text {
namespace {

// With width left at 0 the text is measured without wrapping, which is how the tests get the
// reference widths they build boxes from.
TextRequest Request(std::string text, float size = 20, float width = 0, float height = 0) {
  TextRequest request;
  request.text = std::move(text);
  request.params.style.size = size;
  request.params.width = width;
  request.params.height = height;
  return request;
}

// Starts inside out, so the first quad replaces all four values. With no quads it stays inside
// out.
struct QuadBounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

QuadBounds Bounds(const TextLayout& layout) {
  QuadBounds b;
  for (const auto& q : layout.quads) {
    b.x0 = std::min(b.x0, q.x0);
    b.y0 = std::min(b.y0, q.y0);
    b.x1 = std::max(b.x1, q.x1);
    b.y1 = std::max(b.y1, q.y1);
  }
  return b;
}

// The test framework builds a new fixture for each test, so cached layouts and counters start
// fresh.
class TextSystemTest : public testing::Test {
 protected:
  TextSystem text_;
};

TEST_F(TextSystemTest, WrapsLatinAtWordBoundaries) {
  float two_words = text_.Layout(Request("hello world"))->width;
  // One unit more than "hello world" needs leaves room for both words but not for a third; one
  // unit less, below, forces them apart.
  auto wrapped = text_.Layout(Request("hello world again", 20, two_words + 1));
  EXPECT_EQ(wrapped->lines, 2);
  EXPECT_FLOAT_EQ(wrapped->width, two_words);  // the break took the space, not part of "again"
  auto narrow = text_.Layout(Request("hello world again", 20, two_words - 1));
  EXPECT_EQ(narrow->lines, 3);
  EXPECT_FLOAT_EQ(narrow->width, std::max({text_.Layout(Request("hello"))->width,
                                           text_.Layout(Request("world"))->width,
                                           text_.Layout(Request("again"))->width}));
  // A word wider than the box breaks inside it rather than overflowing.
  auto word = text_.Layout(Request("incomprehensibilities", 20, 60));
  EXPECT_GT(word->lines, 2);
  EXPECT_LE(word->width, 60.0f);
}

TEST_F(TextSystemTest, WrapsCjkAtAnyCharacterButKeepsClosingPunctuation) {
  // The width of one ideograph is the unit here. A box of 3.5 units holds three with half a unit
  // to spare, so rounding cannot change the count.
  float one = text_.Layout(Request("中"))->width;
  auto wrapped = text_.Layout(Request("正在加载资源文件", 20, one * 3.5f));
  EXPECT_EQ(wrapped->lines, 3);  // 3 + 3 + 2
  EXPECT_LE(wrapped->width, one * 3.5f);
  // "，" may not start a line: the character before it moves down with it.
  auto punctuated = text_.Layout(Request("一二三，", 20, one * 3.5f));
  EXPECT_EQ(punctuated->lines, 2);
  EXPECT_FLOAT_EQ(punctuated->width, one * 2);  // "一二" and "三，", not "一二三" and "，"
}

TEST_F(TextSystemTest, CharactersMissingFromTheFirstFontComeFromTheFallback) {
  FontSet fonts{FontSettings{}};
  // FontFor answers with an index into the font list: 0 is the first font, 1 the fallback.
  EXPECT_EQ(fonts.FontFor(U'A'), 0);
  EXPECT_EQ(fonts.FontFor(U'加'), 1);
  EXPECT_EQ(fonts.FontFor(0x10FFFD), 0);  // nobody has it: the first font's missing glyph
  // With the Latin font alone, Chinese draws as its missing-glyph box; the fallback gives real
  // glyphs, which are wider.
  TextSystem latin_only(FontSettings{{FontSettings::DefaultFonts()[0]}});
  auto mixed = text_.Layout(Request("A加载"));
  EXPECT_EQ(mixed->quads.size(), 3u);
  EXPECT_GT(mixed->width, latin_only.Layout(Request("A加载"))->width);
}

TEST_F(TextSystemTest, AFontNameChoosesItsFontAndFallsBackForWhatItLacks) {
  FontSettings settings;
  settings.fonts[0].name = "Body";
  FontSet fonts{settings};
  // Names match without regard to case or spaces, by the name given in the settings as well as by
  // others the font answers to. An unknown or empty name gives -1.
  const struct {
    const char* name;
    int font;
  } names[] = {{"Body", 0},         {"body", 0},
               {"DejaVu Sans", 0},  {"dejavusans", 0},
               {"wqy-microhei", 1}, {"WenQuanYi Micro Hei", 1},
               {"Arial", -1},       {"", -1}};
  for (const auto& n : names) EXPECT_EQ(fonts.FindFont(n.name), n.font) << n.name;

  // Latin from the CJK font looks different from DejaVu's; a name nobody has draws as if no
  // font was named.
  TextRequest cjk = Request("Hello");
  cjk.params.font = "wqy-microhei";
  TextRequest unknown = Request("Hello");
  unknown.params.font = "Arial";
  const float plain = text_.Layout(Request("Hello"))->width;
  EXPECT_NE(text_.Layout(cjk)->width, plain);
  EXPECT_FLOAT_EQ(text_.Layout(unknown)->width, plain);
  // A character the named font lacks comes from the list: DejaVu has no Chinese.
  TextRequest mixed = Request("A加");
  mixed.params.font = "DejaVu Sans";
  EXPECT_FLOAT_EQ(text_.Layout(mixed)->width, text_.Layout(Request("A加"))->width);
}

TEST_F(TextSystemTest, AlignsInTheBox) {
  struct Case {
    HAlign align;
    VAlign valign;
    float center_x, center_y;  // where the text's middle should be in a 300 x 100 box
  };
  // The -1 centres are placeholders: the left and right cases are checked by their edges instead.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, -1, -1},
      {HAlign::Center, VAlign::Middle, 150, 50},
      {HAlign::Right, VAlign::Bottom, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    TextRequest request = Request("Mm", 24, 300, 100);
    request.params.align = c.align;
    request.params.valign = c.valign;
    auto layout = text_.Layout(request);
    // These are the bounds of the glyph quads, not of the line box, so the checks allow a few
    // pixels for the space around the letters.
    QuadBounds b = Bounds(*layout);
    if (c.align == HAlign::Left) {
      EXPECT_LT(b.x0, 4);
      EXPECT_LT(b.y0, 10);
    } else if (c.align == HAlign::Right) {
      EXPECT_GT(b.x1, 296);
      EXPECT_LE(b.x1, 301);
      EXPECT_GT(b.y1, 100 - layout->height);
      EXPECT_LE(b.y1, 100);
    } else {
      EXPECT_NEAR((b.x0 + b.x1) / 2, c.center_x, 3);
      EXPECT_NEAR((b.y0 + b.y1) / 2, c.center_y, 6);
    }
  }
  // Lines of different widths align one by one.
  TextRequest lines = Request("M\nMMMM", 24, 300);
  lines.params.align = HAlign::Right;
  auto layout = text_.Layout(lines);
  ASSERT_EQ(layout->quads.size(), 5u);
  // Quad 0 is the single M of the first line and quad 4 the last M of the second; both must end at
  // the right edge.
  EXPECT_NEAR(layout->quads[0].x1, layout->quads[4].x1, 1);
}

TEST_F(TextSystemTest, SpacingBoldAndSizeChangeTheMeasuredSize) {
  auto plain = text_.Layout(Request("abc"));
  TextRequest spaced = Request("abc");
  spaced.params.letter_spacing = 5;
  // Three letters have two gaps, so a spacing of 5 adds 10, not 15.
  EXPECT_FLOAT_EQ(text_.Layout(spaced)->width, plain->width + 10);

  auto two = text_.Layout(Request("a\nb"));
  TextRequest apart = Request("a\nb");
  apart.params.line_spacing = 7;
  EXPECT_EQ(two->lines, 2);
  // Line spacing likewise goes between lines: two lines have one gap, which adds 7 once.
  EXPECT_FLOAT_EQ(text_.Layout(apart)->height, two->height + 7);
  // A trailing line break opens a second, empty line that still counts.
  EXPECT_EQ(text_.Layout(Request("a\n"))->lines, 2);

  // Bold from DejaVu's bold face, and synthetic for the CJK font that has none.
  for (const char* sample : {"abc", "加载"}) {
    SCOPED_TRACE(sample);
    TextRequest bold = Request(sample);
    bold.params.style.bold = true;
    EXPECT_GT(text_.Layout(bold)->width, text_.Layout(Request(sample))->width);
  }
  // Twice the size should give about twice the height; 1.8 leaves room for rounded metrics.
  EXPECT_GT(text_.Layout(Request("abc", 40))->height, plain->height * 1.8f);
}

TEST_F(TextSystemTest, MarkupStylesQuadsAndMalformedMarkupShowsAsText) {
  TextRequest request = Request("a<color=#FF000080>b</color>[size=40]c[/size]");
  request.params.markup = true;
  auto layout = text_.Layout(request);
  // One quad for each of a, b and c; the tags leave none.
  ASSERT_EQ(layout->quads.size(), 3u);
  EXPECT_EQ(layout->quads[0].color, 0x000000FFu);
  EXPECT_EQ(layout->quads[1].color, 0xFF000080u);
  EXPECT_GT(layout->quads[2].y1 - layout->quads[2].y0, layout->quads[0].y1 - layout->quads[0].y0);

  TextRequest broken = Request("<b>x");
  broken.params.markup = true;
  // The unclosed tag is drawn as its characters: "<b>" and "x" make four quads.
  EXPECT_EQ(text_.Layout(broken)->quads.size(), 4u);
  TextRequest unmarked = Request("<b>x</b>");
  EXPECT_EQ(text_.Layout(unmarked)->quads.size(), 8u);  // markup off: the tags are text
}

TEST_F(TextSystemTest, AnUnchangedTextIsLaidOutOnce) {
  auto first = text_.Layout(Request("cached"));
  auto computed = text_.layouts_computed();
  // Compares the returned handles, not their contents: the same request must give back the very
  // same layout, and the counter must stand still.
  EXPECT_EQ(text_.Layout(Request("cached")), first);
  EXPECT_EQ(text_.layouts_computed(), computed);
  EXPECT_NE(text_.Layout(Request("cached", 21)), first);
}

TEST_F(TextSystemTest, AbsurdSizesAreBoundedNotRasterized) {
  // NaN is in the list because it fails every ordered comparison, so a plain range check can let
  // it through.
  for (float size : {60000.0f, 1e9f, -5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(size);
    auto layout = text_.Layout(Request("Ag", size));
    // One line may be at most 1536 high whatever size was asked for, and even zero or negative
    // sizes must give some height.
    EXPECT_LE(layout->height, 1024 * 1.5f);
    EXPECT_GT(layout->height, 0);
  }
}

TEST(TextSystemAtlasTest, PagesGrowAndLayoutsStayCurrentWhenTheAtlasStartsOver) {
  // Pages of 128 pixels, at most two, are small enough for three strings to fill: 10 glyphs, then
  // 26 more, then another 26.
  TextSystem text(FontSettings{}, AtlasSettings{128, 2});
  auto layout = text.Layout(Request("abcdefghij", 30));
  std::uint64_t version = text.atlas().pages()[0].version;
  EXPECT_GT(version, 0u);
  text.Layout(Request("klmnopqrstuvwxyzABCDEFGHIJ", 30));
  EXPECT_EQ(text.atlas().pages().size(), 2u);
  EXPECT_GT(text.atlas().pages()[0].version, version);
  // A new page leaves the existing ones in place, so layouts made before it still point at the
  // right pixels.
  EXPECT_TRUE(text.IsCurrent(*layout));
  std::uint64_t generation = text.atlas().generation();
  text.Layout(Request("KLMNOPQRSTUVWXYZ0123456789", 30));
  EXPECT_NE(text.atlas().generation(), generation);
  EXPECT_LE(text.atlas().pages().size(), 2u);
  // Starting over discards the positions that the old quads refer to. A caller holding a layout
  // must check IsCurrent and lay the text out again.
  EXPECT_FALSE(text.IsCurrent(*layout));
  // The text and style are unchanged, yet the stale layout must not be handed out again.
  auto again = text.Layout(Request("abcdefghij", 30));
  EXPECT_TRUE(text.IsCurrent(*again));
  for (const auto& q : again->quads)
    EXPECT_LT(q.page, static_cast<int>(text.atlas().pages().size()));
}

TEST(TextSystemFontTest, MissingOrDamagedFontFilesFailNamingTheFile) {
  auto damaged = std::filesystem::temp_directory_path() / "hearth_damaged_font.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // font is loaded.
  std::ofstream(damaged) << "this is no font";
  struct Case {
    std::string path;
    const char* problem;
  };
  const Case cases[] = {{"/nonexistent/Missing.ttf", "not found"},
                        {damaged.string(), "damaged or not a font"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TextSystem text(FontSettings{{{c.path, "", 0}}});
    // The second attempt checks that a failed load fails again with the same message instead of
    // leaving the system half loaded.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        text.Layout(Request("x"));
        // Records the failure without leaving the test, so the other attempts and the cleanup
        // still run.
        ADD_FAILURE() << "no error";
      } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
      }
    }
  }
  // An empty font list is an error as well, raised by LoadFonts before any text is asked for.
  TextSystem none(FontSettings{{}});
  EXPECT_THROW(none.LoadFonts(), FontError);
  std::filesystem::remove(damaged);
}

}  // namespace
}  // namespace hearth::text

/*
 * Runs a table of marked-up strings through ParseMarkup and compares the returned spans, in order,
 * with the expected text and style. A row is one test: the base style is fixed, so any difference
 * in a span's style comes from the tags around it. Markup that is malformed or unknown is expected
 * back as ordinary text in the base style, with nothing removed.
 */
#include "text/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hearth::text {
namespace {

// One stretch of text with the style it should have after the enclosing tags are applied to the
// base style.
struct ExpectedSpan {
  std::string text;
  std::uint32_t color;
  bool bold;
  bool italic;
  float size;
};

// The name becomes the last part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
struct MarkupCase {
  const char* name;
  std::string input;
  std::vector<ExpectedSpan> spans;
};

// Opaque black: colours are packed as red, green, blue, alpha from the high byte down.
constexpr std::uint32_t kBase = 0x000000FF;

class MarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTest, SplitsIntoStyledSpans) {
  TextStyle base;
  base.size = 20;
  base.color = kBase;
  auto spans = ParseMarkup(GetParam().input, base);
  const auto& expected = GetParam().spans;
  // Stops the test on a wrong count, because the loop below indexes both lists with the same i.
  ASSERT_EQ(spans.size(), expected.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spans[i].text, expected[i].text);
    EXPECT_EQ(spans[i].style.color, expected[i].color);
    EXPECT_EQ(spans[i].style.bold, expected[i].bold);
    EXPECT_EQ(spans[i].style.italic, expected[i].italic);
    EXPECT_EQ(spans[i].style.size, expected[i].size);
  }
}

// Six colour digits get alpha FF, so #FF0000 becomes 0xFF0000FF, while eight digits in angle
// brackets set alpha too. A closing tag restores the enclosing value, not the base: after the
// inner size 10 ends, "c" is 30 again. Text left plain stays joined in one span.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupTest,
    testing::Values(
        MarkupCase{"Plain", "hello", {{"hello", kBase, false, false, 20}}},
        MarkupCase{"Nested",
                   "a<b>b<color=#FF0000>c<i>d</i></color></b>e",
                   {{"a", kBase, false, false, 20},
                    {"b", kBase, true, false, 20},
                    {"c", 0xFF0000FF, true, false, 20},
                    {"d", 0xFF0000FF, true, true, 20},
                    {"e", kBase, false, false, 20}}},
        MarkupCase{"AlphaAndSize",
                   "<color=#11223344>x</color><size=40>y</size>",
                   {{"x", 0x11223344, false, false, 20}, {"y", kBase, false, false, 40}}},
        MarkupCase{"BracketForms",
                   "[color=#00FF00]g[/color][b]B[/b][size=8]s[/size]",
                   {{"g", 0x00FF00FF, false, false, 20},
                    {"B", kBase, true, false, 20},
                    {"s", kBase, false, false, 8}}},
        MarkupCase{"SameTagNested",
                   "<size=30>a<size=10>b</size>c</size>",
                   {{"a", kBase, false, false, 30},
                    {"b", kBase, false, false, 10},
                    {"c", kBase, false, false, 30}}},
        MarkupCase{"UnknownTagsArePlain",
                   "a < b [x] <u>c</u> [i]",
                   {{"a < b [x] <u>c</u> [i]", kBase, false, false, 20}}},
        MarkupCase{"UnclosedIsPlain", "<b>bold", {{"<b>bold", kBase, false, false, 20}}},
        MarkupCase{"StrayCloseIsPlain", "x</b>", {{"x</b>", kBase, false, false, 20}}},
        MarkupCase{
            "CrossedIsPlain", "<b><i>x</b></i>", {{"<b><i>x</b></i>", kBase, false, false, 20}}},
        MarkupCase{"MixedFormsArePlain", "<b>x[/b]", {{"<b>x[/b]", kBase, false, false, 20}}},
        MarkupCase{"BadColourIsPlain",
                   "<color=#GG0000>x</color>",
                   {{"<color=#GG0000>x</color>", kBase, false, false, 20}}},
        MarkupCase{"BracketColourHasNoAlpha",
                   "[color=#11223344]x[/color]",
                   {{"[color=#11223344]x[/color]", kBase, false, false, 20}}},
        MarkupCase{"BadSizesArePlain",
                   "<size=0>x</size><size=abc>y</size>",
                   {{"<size=0>x</size><size=abc>y</size>", kBase, false, false, 20}}},
        MarkupCase{"ValueOnBoldIsPlain", "<b=1>x</b>", {{"<b=1>x</b>", kBase, false, false, 20}}},
        MarkupCase{"UnterminatedTagIsText",
                   "<b>x</b><color=#FF0000",
                   {{"x", kBase, true, false, 20}, {"<color=#FF0000", kBase, false, false, 20}}},
        MarkupCase{"EmptyTagsGiveNoSpans", "<b></b>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hearth::text

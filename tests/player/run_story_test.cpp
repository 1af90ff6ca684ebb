#include "player/run_story.h"

#include <gtest/gtest.h>

#include <string>

namespace hearth::player {
namespace {

// A run that never ends (a soak, frames 0) keeps its beginning and its latest lines, and says how
// many it left out between them; a short run keeps everything.
TEST(RunStoryTest, ALongRunKeepsItsFirstAndLastLinesAndCountsTheRest) {
  constexpr std::size_t kExtra = 7;
  constexpr std::size_t kTotal = RunStory::kKeptFirst + RunStory::kKeptLast + kExtra;
  RunStory story;
  for (std::size_t i = 0; i < kTotal; ++i)
    story.Add(static_cast<std::int64_t>(i), "line " + std::to_string(i));

  ASSERT_EQ(story.lines().size(), RunStory::kKeptFirst + RunStory::kKeptLast);
  EXPECT_EQ(story.left_out(), kExtra);
  EXPECT_EQ(story.lines().front().text, "line 0");
  EXPECT_EQ(story.lines()[RunStory::kKeptFirst - 1].text, "line 499");
  EXPECT_EQ(story.lines()[RunStory::kKeptFirst].text,
            "line " + std::to_string(RunStory::kKeptFirst + kExtra));
  EXPECT_EQ(story.lines().back().text, "line " + std::to_string(kTotal - 1));
  EXPECT_EQ(story.lines().back().frame, static_cast<std::int64_t>(kTotal - 1));
  EXPECT_FALSE(story.Mentions("line 503"));
  const std::string text = story.Text();
  EXPECT_NE(text.find("line 499\n  ... 7 lines left out\n  frame 507   line 507\n"),
            std::string::npos)
      << text.substr(0, 200);

  RunStory short_story;
  short_story.Add(3, "quit");
  EXPECT_EQ(short_story.Text(), "story:\n  frame 3     quit\n");
  EXPECT_EQ(short_story.left_out(), 0u);
}

}  // namespace
}  // namespace hearth::player

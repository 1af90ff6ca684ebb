// What a resumed download does with each kind of answer to its range request.
#include "framework/http/resume_answer.h"

#include <gtest/gtest.h>

namespace hearth::framework {
namespace {

// Checks the resume decision as plain function calls, with no server or files. JudgeResumeAnswer
// gets the bytes held, the status and the Content-Range text, and returns an action with an error
// text; ParseContentRange turns such a header into optional numbers or rejects it.
TEST(ResumeAnswerTest, EachAnswerToARangeRequestLeadsToOneAction) {
  // A 206 has to begin exactly at the held count and end below the total, so with 1000 held
  // 1000-4999/5000 passes while 1000-5000/5000 fails. A 416 completes the file when the held count
  // equals the stated total: 5000 does, 6000 does not.
  const struct {
    std::uint64_t held;
    long status;
    std::optional<std::string> range;
    ResumeAction action;
    const char* error_part;
  } cases[] = {
      {0, 200, std::nullopt, ResumeAction::Append, ""},
      {1000, 206, "bytes 1000-4999/5000", ResumeAction::Append, ""},
      {1000, 206, "bytes 1000-4999/*", ResumeAction::Append, ""},
      {1000, 200, std::nullopt, ResumeAction::StartOver, ""},  // the range was ignored
      {1000, 206, "bytes 990-4999/5000", ResumeAction::Fail, "990"},
      {1000, 206, std::nullopt, ResumeAction::Fail, "Content-Range"},
      {1000, 206, "bytes 1000-999/5000", ResumeAction::Fail, "Content-Range"},
      {1000, 206, "bytes 1000-5000/5000", ResumeAction::Fail, "Content-Range"},
      {1000, 206, "items 1000-4999/5000", ResumeAction::Fail, "Content-Range"},
      {5000, 416, "bytes */5000", ResumeAction::Complete, ""},
      {6000, 416, "bytes */5000", ResumeAction::Fail, "5000"},
      {5000, 416, std::nullopt, ResumeAction::Fail, "5000"},
      {1000, 404, std::nullopt, ResumeAction::Discard, ""},
      {1000, 500, std::nullopt, ResumeAction::Discard, ""},
      {1000, 304, std::nullopt, ResumeAction::Fail, "304"},
      {1000, 0, std::nullopt, ResumeAction::Append, ""},  // a file URI
  };
  for (const auto& c : cases) {
    const ResumeAnswer answer = JudgeResumeAnswer(c.held, c.status, c.range);
    const std::string label = std::to_string(c.status) + " " + c.range.value_or("-");
    EXPECT_EQ(answer.action, c.action) << label;
    // An empty error_part is found at position 0 of any string, so those rows test the action
    // alone.
    EXPECT_NE(answer.error.find(c.error_part), std::string::npos) << label << ": " << answer.error;
  }
}

TEST(ResumeAnswerTest, ContentRangeHeadersParseOrAreRejected) {
  const auto full = ParseContentRange("bytes 0-9/10");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->first, 0u);
  EXPECT_EQ(full->last, 9u);
  EXPECT_EQ(full->length, 10u);
  // This form gives a total without a range, so first stays empty.
  const auto unsatisfied = ParseContentRange("bytes */42");
  ASSERT_TRUE(unsatisfied);
  EXPECT_FALSE(unsatisfied->first);
  EXPECT_EQ(unsatisfied->length, 42u);
  // The last entry exceeds 64 bits, about 1.8e19, and must be rejected rather than wrap to a small
  // number.
  for (const char* bad : {"", "bytes", "bytes */*", "bytes 5-/10", "bytes -5/10", "bytes a-b/10",
                          "bytes 0-9/x", "bytes 0-9", "bytes 0-99999999999999999999/1"}) {
    EXPECT_FALSE(ParseContentRange(bad)) << bad;
  }
}

}  // namespace
}  // namespace hearth::framework

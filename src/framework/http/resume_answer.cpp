/*
 * Decides from a status and a Content-Range header whether a download can build on the bytes it
 * holds. JudgeResumeAnswer sorts by status and leaves 206 and 416 to helpers that compare the
 * parsed header with the held length. It touches neither file nor network, so the caller has to
 * carry out the returned action.
 */
#include "framework/http/resume_answer.h"

#include <charconv>
#include <string_view>

namespace hearth::framework {

namespace {

constexpr const char* kBadContentRange = "unusable Content-Range in a 206 answer: ";
constexpr const char* kNoContentRange = "206 answer without Content-Range";
constexpr const char* kWrongOffset = "the server answered from byte ";
constexpr const char* kWrongOffsetAsked = " but byte ";
constexpr const char* kWrongOffsetTail = " was asked for";
constexpr const char* kUnsatisfiable = "the server cannot send from byte ";
constexpr const char* kUnsatisfiableLength = " (remote length ";
constexpr const char* kResumeUnexpectedStatus = "unexpected HTTP status ";

// Accepts nothing but a complete decimal number: "12x", "-1", an empty text and a value beyond 64
// bits all give nullopt.
std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

ResumeAnswer Fail(std::string error) {
  return {ResumeAction::Fail, std::move(error)};
}

ResumeAnswer JudgePartial(std::uint64_t held, const std::optional<std::string>& contentRange) {
  if (!contentRange) return Fail(kNoContentRange);
  const auto range = ParseContentRange(*contentRange);
  if (!range || !range->first) return Fail(kBadContentRange + *contentRange);
  // With 500 bytes held, "bytes 500-999/1000" continues the file, while "bytes 0-999/1000" is
  // refused, since appending it would repeat bytes.
  if (*range->first != held) {
    return Fail(kWrongOffset + std::to_string(*range->first) + kWrongOffsetAsked +
                std::to_string(held) + kWrongOffsetTail);
  }
  return {ResumeAction::Append, {}};
}

ResumeAnswer JudgeUnsatisfiable(std::uint64_t held,
                                const std::optional<std::string>& contentRange) {
  const auto range = contentRange ? ParseContentRange(*contentRange) : std::nullopt;
  if (range && range->length && *range->length == held) return {ResumeAction::Complete, {}};
  std::string error = kUnsatisfiable + std::to_string(held);
  if (range && range->length) error += kUnsatisfiableLength + std::to_string(*range->length) + ")";
  return Fail(error);
}

}  // namespace

std::optional<ContentRange> ParseContentRange(const std::string& text) {
  std::string_view rest = text;
  constexpr std::string_view kUnit = "bytes ";
  if (!rest.starts_with(kUnit)) return std::nullopt;
  rest.remove_prefix(kUnit.size());
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view span = rest.substr(0, slash);
  const std::string_view length = rest.substr(slash + 1);
  ContentRange range;
  if (length != "*") {
    range.length = Number(length);
    if (!range.length) return std::nullopt;
  }
  if (span == "*") return range.length ? std::optional(range) : std::nullopt;
  const auto dash = span.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  range.first = Number(span.substr(0, dash));
  range.last = Number(span.substr(dash + 1));
  if (!range.first || !range.last || *range.last < *range.first) return std::nullopt;
  // The last byte is inclusive and counted from 0, so 1000 bytes end at 999 and "bytes
  // 500-1000/1000" is rejected.
  if (range.length && *range.last >= *range.length) return std::nullopt;
  return range;
}

ResumeAnswer JudgeResumeAnswer(std::uint64_t held, long status,
                               const std::optional<std::string>& contentRange) {
  if (status == 0) return {ResumeAction::Append, {}};  // a file URI honours the range itself
  // 206 and 416 are tested before the wider ranges below, which would otherwise claim them as a
  // plain success and a plain error.
  if (status == 206) return JudgePartial(held, contentRange);
  if (status == 416) return JudgeUnsatisfiable(held, contentRange);
  if (status >= 400) return {ResumeAction::Discard, {}};
  if (status >= 200 && status < 300) {
    // Any other success carries the whole file, which can be appended to an empty file but must
    // replace bytes already held.
    return {held == 0 ? ResumeAction::Append : ResumeAction::StartOver, {}};
  }
  // What is left, such as 304, brings no usable file content.
  return Fail(kResumeUnexpectedStatus + std::to_string(status));
}

}  // namespace hearth::framework

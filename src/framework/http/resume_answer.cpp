#include "framework/http/resume_answer.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>

namespace hearth::framework {

namespace {

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

ResumeAnswer Unusable(std::string error) {
  return {ResumeAction::Fail, std::move(error)};
}

ResumeAnswer JudgePartial(std::uint64_t held, const std::optional<std::string>& contentRange) {
  if (!contentRange) return Unusable("206 answer without Content-Range");
  const auto range = ParseContentRange(*contentRange);
  if (!range || !range->first)
    return Unusable(fmt::format("unusable Content-Range in a 206 answer: {}", *contentRange));
  if (*range->first != held) {
    return Unusable(fmt::format("the server answered from byte {} but byte {} was asked for",
                                *range->first, held));
  }
  return {ResumeAction::Append, {}};
}

ResumeAnswer JudgeUnsatisfiable(std::uint64_t held,
                                const std::optional<std::string>& contentRange) {
  const auto range = contentRange ? ParseContentRange(*contentRange) : std::nullopt;
  if (range && range->length && *range->length == held) return {ResumeAction::Complete, {}};
  if (range && range->length) {
    return Unusable(fmt::format("the server cannot send from byte {} (remote length {})", held,
                                *range->length));
  }
  return Unusable(fmt::format("the server cannot send from byte {}", held));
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
  if (range.length && *range.last >= *range.length) return std::nullopt;
  return range;
}

ResumeAnswer JudgeResumeAnswer(std::uint64_t held, long status,
                               const std::optional<std::string>& contentRange) {
  if (status == 0) return {ResumeAction::Append, {}};  // a file URI honours the range itself
  if (status == 206) return JudgePartial(held, contentRange);
  if (status == 416) return JudgeUnsatisfiable(held, contentRange);
  if (status >= 400) return {ResumeAction::Discard, {}};
  if (status >= 200 && status < 300) {
    return {held == 0 ? ResumeAction::Append : ResumeAction::StartOver, {}};
  }
  return Unusable(fmt::format("unexpected HTTP status {}", status));
}

}  // namespace hearth::framework

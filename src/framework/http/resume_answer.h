#pragma once
// How a download that asked to go on from the bytes it holds continues, judged from the server's
// answer: some servers ignore ranges (200 with the whole file), answer from another offset, or
// answer 416 because nothing is left to send.
#include <cstdint>
#include <optional>
#include <string>

namespace hearth::framework {

enum class ResumeAction {
  Append,     // the body continues the held bytes
  StartOver,  // the body is the whole file: drop the held bytes first
  Complete,   // nothing is left to send: the held bytes are the whole file
  Discard,    // an HTTP error: the body is an error page, never file content
  Fail,       // an answer that cannot be used; `error` says why
};

struct ResumeAnswer {
  ResumeAction action;
  std::string error;
};

// `held`: bytes already in the file (the range asked for starts there; 0 means no range was sent).
// `status`: the final HTTP status (0 for a file URI); `contentRange`: its "Content-Range" header.
ResumeAnswer JudgeResumeAnswer(std::uint64_t held, long status,
                               const std::optional<std::string>& contentRange);

struct ContentRange {
  std::optional<std::uint64_t> first;  // absent in "bytes */N"
  std::optional<std::uint64_t> last;
  std::optional<std::uint64_t> length;  // absent in "bytes a-b/*"
};
// "bytes a-b/N", "bytes a-b/*" or "bytes */N"; nullopt for anything else.
std::optional<ContentRange> ParseContentRange(const std::string& text);

}  // namespace hearth::framework

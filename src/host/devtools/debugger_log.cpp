/*
 * Keeps engine log lines and console entries in one queue, in order of arrival. Both ways in split
 * their text first, then lock and hand single lines to Push, which trims, numbers and stores them
 * and drops the oldest when full. Readers take the same mutex and return copies, so their results
 * stay valid while other threads go on logging.
 */
#include "host/devtools/debugger_log.h"

#include <fmt/format.h>

namespace hearth::devtools {

// Plain lines leave the switch by `break` and share the final return with any value outside the
// listed ones.
DebuggerLevel DebuggerLevelOf(engine::LogType type) {
  switch (type) {
    case engine::LogType::Warning:
      return DebuggerLevel::Warning;
    case engine::LogType::Error:
    case engine::LogType::Assert:
      return DebuggerLevel::Error;
    case engine::LogType::Exception:
      return DebuggerLevel::Fatal;
    case engine::LogType::Log:
      break;
  }
  return DebuggerLevel::Info;
}

// `text[end]` is the first byte left out. For "aé" (bytes 61 C3 A9) cut at 2, that is A9, a
// continuation byte, so `end` drops to 1 and the result is "a". The result points into the
// caller's text and must not outlive it.
std::string_view DebuggerCutUtf8(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t end = max_bytes;
  // Back off continuation bytes (10xxxxxx) so the cut falls before a sequence's first byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void DebuggerLog::AddLog(engine::LogType type, std::string_view message) {
  const DebuggerLevel level = DebuggerLevelOf(type);
  // Without a newline this is npos, and `substr(0, npos)` keeps the whole message.
  const std::size_t newline = message.find('\n');
  std::lock_guard lock(mutex_);
  ++counts_[static_cast<std::size_t>(level)];
  Push(level, message.substr(0, newline));
}

void DebuggerLog::AddConsole(DebuggerLevel level, std::string_view text) {
  std::vector<std::string_view> lines;
  // `<=` lets an empty text give one empty line. "a\n" splits into "a" and "", and the last is
  // dropped below; "a\n\n" keeps one blank line.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a trailing newline
  // One lock covers the whole entry, so lines logged by other threads cannot land in the middle of
  // it.
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < lines.size() && i < kMaxReplyLines; ++i) Push(level, lines[i]);
  // A reply of 45 lines stores 40 and then "... (5 more lines)", so an entry takes up to 41 places
  // in the ring.
  if (lines.size() > kMaxReplyLines) {
    Push(level, fmt::format("... ({} more lines)", lines.size() - kMaxReplyLines));
  }
}

// The caller must hold `mutex_`; it is not recursive, so locking here would deadlock. The byte
// limit applies before tabs widen to four spaces.
void DebuggerLog::Push(DebuggerLevel level, std::string_view line) {
  // The fonts have no glyph for a tab (console results are tab-separated, tracebacks indented).
  std::string text;
  for (char c : DebuggerCutUtf8(line, kMaxLineBytes)) {
    if (c == '\t') {
      text += "    ";
    } else {
      text += c;
    }
  }
  lines_.push_back({level, std::move(text), next_serial_++});
  if (lines_.size() > kMaxLines) lines_.pop_front();
  ++version_;
}

// `next_serial_` runs on, so a serial remembered from before the clear is still older than every
// line added later.
void DebuggerLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  counts_.fill(0);
  ++version_;
}

// The console's levels lie past the end of `counts_` and give 0.
std::int64_t DebuggerLog::count(DebuggerLevel level) const {
  const auto index = static_cast<std::size_t>(level);
  if (index >= counts_.size()) return 0;
  std::lock_guard lock(mutex_);
  return counts_[index];
}

std::size_t DebuggerLog::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

std::int64_t DebuggerLog::version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

std::vector<DebuggerLogLine> DebuggerLog::Tail(
    std::size_t max, const std::array<bool, kDebuggerLogLevels>& shown) const {
  std::lock_guard lock(mutex_);
  std::vector<DebuggerLogLine> tail;
  // Walks back from the newest line, so `max` limits the shown lines rather than the lines looked
  // at. The result is turned round at the end.
  for (auto it = lines_.rbegin(); it != lines_.rend() && tail.size() < max; ++it) {
    const auto index = static_cast<std::size_t>(it->level);
    if (index < shown.size() && !shown[index]) continue;
    tail.push_back(*it);
  }
  return {tail.rbegin(), tail.rend()};
}

std::size_t DebuggerLog::CountNewer(std::int64_t serial,
                                    const std::array<bool, kDebuggerLogLevels>& shown) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  // Serials rise towards the back, so the walk can stop at the first line that is not newer. Lines
  // already dropped from the ring are not counted.
  for (auto it = lines_.rbegin(); it != lines_.rend() && it->serial > serial; ++it) {
    const auto index = static_cast<std::size_t>(it->level);
    if (index >= shown.size() || shown[index]) ++count;
  }
  return count;
}

// 0 until the first line is added; a clear does not change it.
std::int64_t DebuggerLog::newest_serial() const {
  std::lock_guard lock(mutex_);
  return next_serial_ - 1;
}

}  // namespace hearth::devtools

#pragma once
// The debugger window's log: the engine's log lines in a bounded ring (the newest kMaxLines,
// each cut at kMaxLineBytes), a count per level since the last clear, and the console's own
// entries (the lines typed, what they printed and returned, their errors) in the same order.
// Lines may arrive from any thread; the window reads them on the main thread.
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace hearth::devtools {

// The four levels the window filters by, then the console's entries (never filtered).
enum class DebuggerLevel { Info, Warning, Error, Fatal, Command, Output, Failure };
inline constexpr int kDebuggerLogLevels = 4;

// Info for plain lines, Warning, Error for errors and asserts, Fatal for exceptions.
DebuggerLevel DebuggerLevelOf(engine::LogType type);

struct DebuggerLogLine {
  DebuggerLevel level = DebuggerLevel::Info;
  std::string text;  // one line of text
  std::int64_t serial = 0;
};

class DebuggerLog {
 public:
  static constexpr std::size_t kMaxLines = 500;
  static constexpr std::size_t kMaxLineBytes = 512;
  // A console reply longer than this many lines shows its first ones and how many it left out.
  static constexpr std::size_t kMaxReplyLines = 40;

  // A log line: its first line is kept (cut at kMaxLineBytes), the level counted.
  void AddLog(engine::LogType type, std::string_view message);
  // A console entry: each of its lines is kept, at most kMaxReplyLines of them.
  void AddConsole(DebuggerLevel level, std::string_view text);
  void Clear();

  // Lines counted at a level since the last clear (also those the ring no longer holds).
  std::int64_t count(DebuggerLevel level) const;
  std::size_t size() const;
  // Changes with every line added and every clear, so a view redraws only when it moved.
  std::int64_t version() const;

  // The newest `max` lines whose level is shown (`shown` by the four log levels; console
  // entries always are), oldest first.
  std::vector<DebuggerLogLine> Tail(std::size_t max,
                                    const std::array<bool, kDebuggerLogLevels>& shown) const;
  // How many shown lines came after the line numbered `serial`, and the newest line's number.
  std::size_t CountNewer(std::int64_t serial,
                         const std::array<bool, kDebuggerLogLevels>& shown) const;
  std::int64_t newest_serial() const;

 private:
  void Push(DebuggerLevel level, std::string_view line);

  mutable std::mutex mutex_;
  std::deque<DebuggerLogLine> lines_;
  std::array<std::int64_t, kDebuggerLogLevels> counts_{};
  std::int64_t next_serial_ = 1;
  std::int64_t version_ = 0;
};

// `text` cut at `max_bytes` without splitting a UTF-8 sequence.
std::string_view DebuggerCutUtf8(std::string_view text, std::size_t max_bytes);

}  // namespace hearth::devtools

#pragma once
// Every line one or more engines logged, gathered through their log callbacks; outlives them.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace hearth::testing {

struct LogLine {
  engine::LogType type;
  std::string message;
};

// Log lines gathered from one or more engines; outlives them.
class LogCapture {
 public:
  void Attach(engine::Logger& log) {
    log.AddCallback([this](const std::string& message, const std::string&, engine::LogType type) {
      lines_.push_back({type, message});
    });
  }
  const std::vector<LogLine>& lines() const { return lines_; }
  // Lines of this type that contain every fragment.
  int Count(engine::LogType type, std::initializer_list<std::string_view> fragments) const {
    int count = 0;
    for (const LogLine& line : lines_) {
      if (line.type != type) continue;
      bool all = true;
      for (std::string_view f : fragments) all = all && line.message.find(f) != std::string::npos;
      if (all) ++count;
    }
    return count;
  }
  int CountType(engine::LogType type) const { return Count(type, {}); }
  // Whether a line of any type contains `fragment`.
  bool Contains(std::string_view fragment) const {
    for (const LogLine& line : lines_) {
      if (line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  std::string Dump() const {
    std::string text;
    for (const LogLine& line : lines_) text += line.message + "\n";
    return text;
  }
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace hearth::testing

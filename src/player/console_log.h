#pragma once
// The player's console: prints the engine's log lines at or above the chosen level to standard
// error (the log file, when asked for, keeps every line). Owns its sink and its log callback.
#include <memory>
#include <string>

namespace spdlog {
class logger;
}

namespace hearth::engine {
class Logger;
}

namespace hearth::player {

class ConsoleLog {
 public:
  // `level`: "info", "warning", "error" or "off".
  ConsoleLog(engine::Logger& log, const std::string& level);
  ~ConsoleLog();
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

 private:
  engine::Logger& log_;
  std::shared_ptr<spdlog::logger> sink_;
  int token_ = 0;
};

}  // namespace hearth::player

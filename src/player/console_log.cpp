/*
 * Forwards engine log messages to a colored stderr logger. The constructor builds the logger and
 * registers a callback with the engine's log; the destructor unregisters it.
 */
#include "player/console_log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

#include "engine/log.h"

namespace hearth::player {

namespace {
std::atomic<int> console_serial{0};

// "info" and any unrecognized name both end up as info.
spdlog::level::level_enum LevelNamed(const std::string& name) {
  if (name == "warning") return spdlog::level::warn;
  if (name == "error") return spdlog::level::err;
  if (name == "off") return spdlog::level::off;
  return spdlog::level::info;
}

spdlog::level::level_enum LevelOf(engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
    case engine::LogType::Assert:
    case engine::LogType::Exception:
      return spdlog::level::err;
    case engine::LogType::Warning:
      return spdlog::level::warn;
    case engine::LogType::Log:
      break;
  }
  return spdlog::level::info;
}
}  // namespace

ConsoleLog::ConsoleLog(engine::Logger& log, const std::string& level) : log_(log) {
  // The serial gives each instance its own logger name: hearth-console1, then hearth-console2.
  sink_ = std::make_shared<spdlog::logger>("hearth-console" + std::to_string(++console_serial),
                                           std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  sink_->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  sink_->set_level(LevelNamed(level));
  // The lambda holds its own reference to the sink and does not capture `this`.
  token_ = log_.AddCallback(
      [sink = sink_](const std::string& message, const std::string& trace, engine::LogType type) {
        if (trace.empty()) {
          sink->log(LevelOf(type), "{}", message);
        } else {
          sink->log(LevelOf(type), "{}\n{}", message, trace);
        }
      });
}

ConsoleLog::~ConsoleLog() {
  // Unregister before the flush, so that the flush comes after the last line this callback
  // delivers.
  log_.RemoveCallback(token_);
  sink_->flush();
}

}  // namespace hearth::player

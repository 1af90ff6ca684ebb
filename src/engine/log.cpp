/*
 * Writes each message to spdlog sinks and then hands it to the registered callbacks. It also keeps
 * a mutex-guarded list of current loggers, whose last entry serves code that has no logger of its
 * own. A destructor removes its logger from that list, which brings the previous one back.
 */
#include "engine/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace hearth::engine {

namespace {
spdlog::level::level_enum LevelOf(LogType type) {
  switch (type) {
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception:
      return spdlog::level::err;
    case LogType::Warning:
      return spdlog::level::warn;
    case LogType::Log:
      break;
  }
  return spdlog::level::info;
}
// Gives each logger a distinct name: "hearth1", "hearth2" and so on.
std::atomic<int> logger_serial{0};
// A log callback that itself logs is served, but not past this depth.
constexpr int kMaxCallbackDepth = 4;
}  // namespace

Logger::Logger(const std::string& file, bool console) {
  std::vector<spdlog::sink_ptr> sinks;
  auto console_sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  // The console sink is added even when it is off, and added first, because set_console switches
  // the front sink.
  console_sink->set_level(console ? spdlog::level::trace : spdlog::level::off);
  sinks.push_back(console_sink);
  if (!file.empty()) sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true));
  sink_ = std::make_shared<spdlog::logger>("hearth" + std::to_string(++logger_serial), sinks.begin(),
                                           sinks.end());
  sink_->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  sink_->set_level(spdlog::level::trace);
  sink_->flush_on(spdlog::level::err);
}

namespace {
// Loggers made current, latest last; a logger leaves when it is destroyed, so none dangles.
std::mutex current_mutex;
std::vector<Logger*> current_loggers;

void ForgetCurrent(Logger* logger) {
  std::lock_guard lock(current_mutex);
  std::erase(current_loggers, logger);
}
}  // namespace

Logger::~Logger() {
  ForgetCurrent(this);
  if (sink_) sink_->flush();
}

void Logger::set_console(bool on) {
  sink_->sinks().front()->set_level(on ? spdlog::level::trace : spdlog::level::off);
}

void Logger::Write(LogType type, std::string_view message, std::string_view stack_trace) {
  if (stack_trace.empty()) {
    sink_->log(LevelOf(type), "{}", message);
  } else {
    sink_->log(LevelOf(type), "{}\n{}", message, stack_trace);
  }
  // Tested after the sinks have been written, so a message from deeply nested callbacks is still
  // logged; only its callbacks are skipped.
  if (depth_ >= kMaxCallbackDepth) return;
  ++depth_;
  const std::string text(message);
  const std::string trace(stack_trace);
  // A callback may remove itself or others: walk a copy of the tokens.
  std::vector<int> tokens;
  tokens.reserve(callbacks_.size());
  for (const Entry& e : callbacks_) tokens.push_back(e.token);
  for (int token : tokens) {
    // Looking each token up again skips callbacks that an earlier one removed. Those added during
    // the walk wait for the next message.
    for (const Entry& e : callbacks_) {
      if (e.token != token) continue;
      // The copy keeps the function alive if the callback removes its own entry while it runs.
      Callback callback = e.callback;
      try {
        callback(text, trace, type);
      } catch (...) {
        // A failing listener must not take the log down with it.
      }
      break;
    }
  }
  --depth_;
}

int Logger::AddCallback(Callback callback) {
  callbacks_.push_back({next_token_, std::move(callback)});
  return next_token_++;
}

void Logger::RemoveCallback(int token) {
  std::erase_if(callbacks_, [token](const Entry& e) { return e.token == token; });
}

Logger& CurrentLogger() {
  {
    std::lock_guard lock(current_mutex);
    if (!current_loggers.empty()) return *current_loggers.back();
  }
  static Logger fallback;
  return fallback;
}

void SetCurrentLogger(Logger* logger) {
  std::lock_guard lock(current_mutex);
  if (logger == nullptr) {
    current_loggers.clear();
    return;
  }
  // A logger made current again moves to the end instead of being listed twice.
  std::erase(current_loggers, logger);
  current_loggers.push_back(logger);
}

}  // namespace hearth::engine

#pragma once
// The engine log: every line goes to the console and log file (spdlog) and to every registered
// log-message callback with (message, stack trace, type).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace spdlog {
class logger;
}

namespace hearth::engine {

// The values scripts receive; fixed by the script interface.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Logger {
 public:
  using Callback = std::function<void(const std::string& message, const std::string& stack_trace,
                                      LogType type)>;

  // Console output, plus a log file when `file` is not empty.
  explicit Logger(const std::string& file = {}, bool console = true);
  ~Logger();

  void Info(std::string_view message) { Write(LogType::Log, message); }
  void Warning(std::string_view message) { Write(LogType::Warning, message); }
  void Error(std::string_view message) { Write(LogType::Error, message); }
  void Assert(std::string_view message) { Write(LogType::Assert, message); }
  void Exception(std::string_view message, std::string_view stack_trace = {}) {
    Write(LogType::Exception, message, stack_trace);
  }
  void Write(LogType type, std::string_view message, std::string_view stack_trace = {});

  // Formatted where the line is raised: `log.Error("cannot open {}: {}", path, why)`.
  template <class A0, class... Args>
  void Info(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args) {
    Write(LogType::Log, fmt::format(format, std::forward<A0>(a0), std::forward<Args>(args)...));
  }
  template <class A0, class... Args>
  void Warning(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args) {
    Write(LogType::Warning, fmt::format(format, std::forward<A0>(a0), std::forward<Args>(args)...));
  }
  template <class A0, class... Args>
  void Error(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args) {
    Write(LogType::Error, fmt::format(format, std::forward<A0>(a0), std::forward<Args>(args)...));
  }

  // Returns a token for RemoveCallback.
  int AddCallback(Callback callback);
  void RemoveCallback(int token);

  void set_console(bool on);

 private:
  struct Entry {
    int token;
    Callback callback;
  };
  std::shared_ptr<spdlog::logger> sink_;
  std::vector<Entry> callbacks_;
  int next_token_ = 1;
  int depth_ = 0;  // a callback that logs must not recurse without bound
};

// The logger of the engine that is running now, for code without a context: the latest logger
// made current that is still alive (a destroyed logger hands back to the one before it), or a
// console fallback. SetCurrentLogger(nullptr) leaves only the fallback.
Logger& CurrentLogger();
void SetCurrentLogger(Logger* logger);

namespace log {
inline void Info(std::string_view m) { CurrentLogger().Info(m); }
inline void Warning(std::string_view m) { CurrentLogger().Warning(m); }
inline void Error(std::string_view m) { CurrentLogger().Error(m); }
template <class A0, class... Args>
void Info(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args) {
  CurrentLogger().Info(format, std::forward<A0>(a0), std::forward<Args>(args)...);
}
template <class A0, class... Args>
void Warning(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args) {
  CurrentLogger().Warning(format, std::forward<A0>(a0), std::forward<Args>(args)...);
}
template <class A0, class... Args>
void Error(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args) {
  CurrentLogger().Error(format, std::forward<A0>(a0), std::forward<Args>(args)...);
}
}  // namespace log

}  // namespace hearth::engine

#pragma once
// The one place an error a script raised into the host is reported: logged as an exception line
// "<frame>: <message>" (the frame says which host call ran the script: "UILogic 'Main' OnUpdate",
// "timer 12") with the Lua traceback as its stack trace. The same error again from the same frame
// within a second is only counted: one line a second says how often it repeated, and the count
// left over is logged before the next different error and at Flush (quit). Listeners hear of each
// error that is logged (the player ends a CI run on the first). A state without a reporter
// logs to the caller's logger as before.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lua/fwd.h"

namespace hearth::engine {
class Logger;
}

namespace hearth::lua {

class Error;
class Ref;

class ScriptErrors {
 public:
  // Seconds on the run's clock; the repeat window is measured on it.
  using Clock = std::function<double()>;
  using Listener = std::function<void(const std::string& frame, const std::string& message)>;

  static constexpr double kRepeatWindow = 1.0;

  ScriptErrors(engine::Logger& log, Clock clock);

  void Report(std::string_view frame, const Error& error);
  void Report(std::string_view frame, std::string_view message, std::string_view traceback);
  // An error whose caller logs it itself (with more of its context): counted and told to the
  // listeners, not logged here.
  void Note(std::string_view frame, std::string_view message);
  // Logs the repeats not yet logged.
  void Flush();

  int AddListener(Listener listener);
  void RemoveListener(int token);

  // Errors reported, repeats included.
  std::int64_t reported() const { return reported_; }

  // The reporter of the state `ref` lives in, or nullptr.
  static ScriptErrors* Of(const Ref& ref);
  static ScriptErrors* Of(lua_State* L);

 private:
  void LogRepeats(std::string_view how);

  engine::Logger& log_;
  Clock clock_;
  std::string last_frame_;
  std::string last_message_;
  double window_start_ = 0;
  std::int64_t repeats_ = 0;
  std::int64_t reported_ = 0;
  struct Entry {
    int token;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int next_token_ = 1;
};

// Reports an error of the script `function` belongs to through its state's reporter, or logs
// it to `log` as an exception line "<frame>: <message>" with its traceback when there is none.
void ReportScriptError(const Ref& function, engine::Logger& log, std::string_view frame,
                       const Error& error);

}  // namespace hearth::lua

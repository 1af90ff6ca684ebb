/*
 * Turns script errors into log lines and listener calls, folding an error that repeats back to
 * back into a count. Report compares each error with the last one logged: a match only raises the
 * count, while a different one first flushes that count and then becomes the new last error. Note
 * bypasses this comparison, so it leaves a running count alone.
 */
#include "lua/script_errors.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "lua/error.h"
#include "lua/ref.h"
#include "lua/registry.h"

namespace hearth::lua {

ScriptErrors::ScriptErrors(engine::Logger& log, Clock clock)
    : log_(log), clock_(std::move(clock)) {}

void ScriptErrors::Report(std::string_view frame, const Error& error) {
  Report(frame, error.what(), error.traceback());
}

void ScriptErrors::Report(std::string_view frame, std::string_view message,
                          std::string_view traceback) {
  ++reported_;
  // Without a clock the time stays 0 and the window never elapses, so repeats wait for a different
  // error or Flush.
  const double now = clock_ ? clock_() : 0;
  if (frame == last_frame_ && message == last_message_) {
    ++repeats_;
    // The same error at 0, 0.4 and 1.2 seconds is logged at 0, counted at 0.4, and at 1.2 logged
    // as repeated 2 times; the next window starts at 1.2.
    if (now - window_start_ >= kRepeatWindow) {
      LogRepeats("in the last second");
      window_start_ = now;
    }
    return;
  }
  Flush();
  last_frame_ = frame;
  last_message_ = message;
  window_start_ = now;
  log_.Exception(fmt::format("{}: {}", frame, message), traceback);
  // A listener may add or remove listeners: walk a copy.
  const std::vector<Entry> listeners = listeners_;
  for (const Entry& entry : listeners) entry.listener(last_frame_, last_message_);
}

void ScriptErrors::Note(std::string_view frame, std::string_view message) {
  ++reported_;
  const std::string frame_text(frame);
  const std::string message_text(message);
  const std::vector<Entry> listeners = listeners_;
  for (const Entry& entry : listeners) entry.listener(frame_text, message_text);
}

// The last error is kept, so the same one arriving afterwards still counts as a repeat.
void ScriptErrors::Flush() {
  LogRepeats("more");
}

void ScriptErrors::LogRepeats(std::string_view how) {
  if (repeats_ == 0) return;
  log_.Exception(fmt::format("{}: {} (repeated {} {} {})", last_frame_, last_message_, repeats_,
                             repeats_ == 1 ? "time" : "times", how));
  repeats_ = 0;
}

int ScriptErrors::AddListener(Listener listener) {
  listeners_.push_back({next_token_, std::move(listener)});
  return next_token_++;
}

void ScriptErrors::RemoveListener(int token) {
  std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
}

ScriptErrors* ScriptErrors::Of(lua_State* L) {
  return L != nullptr ? detail::Registry::Of(L).core()->errors : nullptr;
}

ScriptErrors* ScriptErrors::Of(const Ref& ref) {
  return ref.core() != nullptr && ref.core()->L != nullptr ? ref.core()->errors : nullptr;
}

void ReportScriptError(const Ref& function, engine::Logger& log, std::string_view frame,
                       const Error& error) {
  if (ScriptErrors* errors = ScriptErrors::Of(function)) return errors->Report(frame, error);
  log.Exception(fmt::format("{}: {}", frame, error.what()), error.traceback());
}

}  // namespace hearth::lua

#pragma once
// The developer tools of one running game: the live console, the browser inspector and the
// profile trace, each on only when its option asks (docs/developing.md). The servers bind to
// 127.0.0.1 only; their requests are answered in AfterFrame, the safe point between frames on
// the main thread. Owns the servers, the main-thread queue and what the inspector keeps.
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/result.h"
#include "host/devtools/browser_snapshot.h"
#include "host/devtools/console_evaluator.h"
#include "host/devtools/main_thread_queue.h"

namespace hearth::devtools {

class ConsoleServer;
class BrowserServer;
class ProfileTrace;

struct DevToolsOptions {
  std::optional<int> console_port;  // --console PORT (0: a free one)
  std::optional<int> inspect_port;  // --inspect PORT
  std::string profile_file;         // --profile FILE
  ConsoleLimits console_limits;

  bool any() const { return console_port || inspect_port || !profile_file.empty(); }
};

class DevTools {
 public:
  DevTools(engine::Engine& engine, DevToolsOptions options);
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  // Opens what the options ask for and logs where; fails naming what could not be opened.
  Result<> Start();
  // The safe point: answers the queued requests and keeps the inspector's history.
  void AfterFrame(std::int64_t frame);
  // Stops the servers and closes the trace file (valid JSON from then on).
  void Stop();

  int console_port() const { return console_port_; }
  int inspect_port() const { return inspect_port_; }

  // One console request line (JSON) answered as a reply line; main thread only.
  std::string AnswerConsole(const std::string& request);

 private:
  engine::Engine& engine_;
  DevToolsOptions options_;
  MainThreadQueue queue_;
  ConsoleEvaluator evaluator_;
  BrowserHistory history_;
  std::unique_ptr<ConsoleServer> console_;
  std::unique_ptr<BrowserServer> browser_;
  std::unique_ptr<ProfileTrace> trace_;
  int console_port_ = 0;
  int inspect_port_ = 0;
  int log_token_ = 0;
  int profile_token_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace hearth::devtools

// hearth-serve: serves a content folder on loopback for development and tests, with optional
// injected faults. Runs until SIGINT or SIGTERM.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "hearth-serve/dev_content_server.h"

namespace {

constexpr const char* kDescription = "Serve a content folder over HTTP on loopback";

// "/packs/a.bin=500" -> ("/packs/a.bin", 500).
bool ParseStatusOption(const std::string& text, std::map<std::string, int>& into) {
  // Searches from the right, so a path may itself contain "=": "/a=b=404" gives "/a=b" and 404.
  const auto equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0) return false;
  try {
    // The right side is evaluated first, so when stoi throws, no entry is added. A repeated path
    // keeps the last code given.
    into[text.substr(0, equals)] = std::stoi(text.substr(equals + 1));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

// Exits with 2 for a malformed --status, 1 when the server cannot start and 0 after a stop signal;
// CLI11_PARSE returns by itself on a parse error or --help.
int main(int argc, char** argv) {
  using hearth::tools::DevContentServer;
  CLI::App app{kDescription, "hearth-serve"};
  std::string folder;
  DevContentServer::Options options;
  std::uint64_t dropAfter = 0;
  int delayMs = 0;
  std::vector<std::string> statuses;
  app.add_option("folder", folder, "Folder to serve")->required()->check(CLI::ExistingDirectory);
  app.add_option("--host", options.host, "Address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "Port (0 picks a free one)")->capture_default_str();
  app.add_option("--drop-after", dropAfter, "Close each response after N body bytes");
  app.add_flag("--ignore-ranges", options.ignoreRanges, "Answer range requests with 200");
  app.add_option("--range-shift", options.rangeStartShift, "Answer ranges N bytes off");
  app.add_flag("--partial-for-plain", options.partialForPlain,
               "Answer plain requests with 206 from byte 1");
  app.add_flag("--no-content-length", options.omitContentLength, "Send bodies chunked");
  app.add_option("--delay-ms", delayMs, "Wait before each answer");
  app.add_option("--rate", options.bytesPerSecond, "Pace bodies to N bytes per second");
  app.add_option("--status", statuses, "PATH=CODE: answer PATH with CODE (repeatable)");
  CLI11_PARSE(app, argc, argv);

  // 0 stands for "not given", so the optional stays empty and bodies are not cut.
  if (dropAfter > 0) options.dropAfterBytes = dropAfter;
  options.delay = std::chrono::milliseconds(delayMs);
  for (const auto& status : statuses) {
    if (!ParseStatusOption(status, options.statusForPath)) {
      std::cerr << "hearth-serve: --status expects PATH=CODE, got " << status << "\n";
      return 2;
    }
  }

  // Block the stop signals before the server's threads start, so only sigwait sees them. A shell
  // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit the mask of the thread that creates them, so the listener and its workers have
  // both signals blocked too.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    DevContentServer server(folder, options);
    // The constructor returns only once the server is listening, so the printed URL can be used at
    // once. With --port 0 this line is where the chosen port appears, and endl flushes it before
    // the process blocks.
    std::cout << "Serving " << folder << " on " << server.BaseUrl() << std::endl;
    int signal = 0;
    // Takes the pending signal without running a handler, so the stop happens on the main thread
    // as ordinary code.
    sigwait(&stopSignals, &signal);
    server.Stop();
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}

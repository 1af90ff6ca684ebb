// hearth-game-server: the dev game server on a loopback address, for the game and its tests.
// Prints the address it listens on, then serves until interrupted.
#include <CLI/CLI.hpp>
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "game_server/game_server.h"

namespace {
constexpr const char* kDescription =
    "Dev game server: echoes framed messages (4-byte big-endian length, 4-byte id, body) with a "
    "code mapping, answers heartbeats and injects faults for tests. Loopback addresses only.";

// Adds each ID=CODE pair to the code map and stops at the first bad one. Pairs before it stay in
// the map, which doesn't matter to main because it exits on false.
bool ParseMappings(const std::vector<std::string>& texts,
                   hearth::tools::GameServerOptions& options) {
  for (const std::string& text : texts) {
    const std::size_t equals = text.find('=');
    try {
      // Thrown to the catch below, so a missing '=', text that isn't a number and a number too
      // large for int all end in the same message.
      if (equals == std::string::npos) throw std::invalid_argument(text);
      std::size_t used_id = 0;
      std::size_t used_code = 0;
      const std::string id_text = text.substr(0, equals);
      const std::string code_text = text.substr(equals + 1);
      const int id = std::stoi(id_text, &used_id);
      const int code = std::stoi(code_text, &used_code);
      // stoi ignores whatever follows the digits: for "12x=5" it returns 12 with 2 characters
      // used, and comparing that with the length of 3 rejects the text.
      if (used_id != id_text.size() || used_code != code_text.size()) {
        throw std::invalid_argument(text);
      }
      // When an id is given twice, the later mapping wins.
      options.code_map[id] = code;
    } catch (const std::exception&) {
      std::cerr << "--map takes ID=CODE, got: " << text << std::endl;
      return false;
    }
  }
  return true;
}
}  // namespace

// Exits with 2 for a bad --map or --fault value, 1 when the server cannot start, and 0 after a
// signal has stopped it.
int main(int argc, char** argv) {
  hearth::tools::GameServerOptions options;
  std::vector<std::string> mappings;
  std::string fault = "none";
  std::int32_t raw_id = 0;
  std::int32_t fault_on = 0;
  int drip_ms = 1;

  CLI::App app(kDescription, "hearth-game-server");
  app.add_option("--host", options.host, "loopback address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "port; 0 picks a free one")->capture_default_str();
  app.add_option("--map", mappings, "ID=CODE: answer messages of ID with CODE (repeatable)");
  app.add_option("--heartbeat-id", options.heart_beat_id, "message id of the client's heartbeat")
      ->capture_default_str();
  app.add_option("--heartbeat-code", options.heart_beat_code, "code of the heartbeat answer")
      ->capture_default_str();
  // The option handle is kept because 0 is a valid id: only its count tells "--raw-id 0" from the
  // option being absent. The same goes for --fault-on.
  CLI::Option* raw = app.add_option("--raw-id", raw_id,
                                    "messages of this id are answered with their body, unframed");
  app.add_option("--fault", fault, "fault to inject")->capture_default_str();
  CLI::Option* on =
      app.add_option("--fault-on", fault_on, "inject the fault only into answers to this id");
  app.add_option("--huge-length", options.huge_length, "length field sent by the huge-length fault")
      ->capture_default_str();
  app.add_option("--negative-length", options.negative_length,
                 "length field sent by the negative-length fault")
      ->check(CLI::Range(std::numeric_limits<std::int32_t>::min(), -1))
      ->capture_default_str();
  app.add_option("--drip-ms", drip_ms, "milliseconds between bytes of the drip fault")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  // Sessions also refuse lengths below 4, so a limit under 4 closes a connection at its first
  // frame.
  app.add_option("--max-frame", options.max_frame_length, "largest client frame accepted")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_flag("--verbose", options.verbose, "print every message");
  // The macro returns from main by itself on a parse error or after printing the help.
  CLI11_PARSE(app, argc, argv);

  if (!ParseMappings(mappings, options)) return 2;
  if (!hearth::tools::ParseFault(fault, options)) {
    std::cerr << "--fault takes none, close-mid-frame, huge-length, drip, stall, stall-mid-frame "
                 "or ignore-heartbeat"
              << std::endl;
    std::cerr << "--fault also takes negative-length, short-length=N (N from 0 to 3), zero-flood, "
                 "http, tls-hello or never-read; got: "
              << fault << std::endl;
    return 2;
  }
  // Left unset, raw_id turns the unframed echo off, and an unset fault_on lets the fault hit every
  // reply.
  if (raw->count() > 0) options.raw_id = raw_id;
  if (on->count() > 0) options.fault_on = fault_on;
  options.drip_interval = std::chrono::milliseconds(drip_ms);

  // The server takes its own copy of the options, so later changes to the local would not reach
  // it; the host is still read from the local below.
  hearth::tools::GameServer server(options);
  try {
    // Binding happens inside this call, so a refused host or a port already in use is reported
    // here, before the listening line is printed.
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  // Takes the port from the server, since options.port is still 0 when a free one was requested.
  // endl flushes, so a program reading the output through a pipe gets the line at once.
  std::cout << "hearth-game-server listening on " << options.host << ":" << server.port()
            << std::endl;

  // A context of its own for the main thread, as the server runs its own on another thread. The
  // single wait is its only work, so run() blocks until SIGINT or SIGTERM completes it and then
  // returns; the handler itself has nothing to do.
  asio::io_context signals_context;
  asio::signal_set signals(signals_context, SIGINT, SIGTERM);
  signals.async_wait([](const asio::error_code&, int) {});
  signals_context.run();
  server.Stop();
  return 0;
}

#pragma once
// The dev game server: a TCP server on a loopback address that speaks the game's frame layout
// (4-byte big-endian length, 4-byte id or code, body), echoes messages with a code mapping,
// answers heartbeats and injects faults for tests. Serves on a thread of its own; tests start
// one in-process on an ephemeral port. Owns the acceptor, the sessions and their records.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game_server/game_server_options.h"

namespace hearth::tools {

class GameServerSession;

class GameServer {
 public:
  struct Stats {
    std::uint64_t connections = 0;
    std::uint64_t messages = 0;  // frames received, heartbeats included
    std::uint64_t heart_beats = 0;
  };
  // The fault part of the options, changeable while serving.
  struct FaultSetting {
    Fault fault = Fault::None;
    std::optional<std::int32_t> fault_on;
  };

  explicit GameServer(GameServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and starts serving; throws std::invalid_argument for a host that is not a loopback
  // address and std::system_error when the address cannot be bound.
  void Start();
  // Closes every connection and stops; safe to call twice.
  void Stop();

  std::uint16_t port() const { return port_; }
  const GameServerOptions& options() const { return options_; }
  Stats stats() const;
  void SetFault(Fault fault, std::optional<std::int32_t> fault_on = std::nullopt);
  FaultSetting fault() const;
  // With `record`: the bytes each connection sent, in connection order.
  std::vector<std::vector<std::uint8_t>> received() const;
  // Closes every open connection at a frame boundary of ours (nothing half-sent).
  void DisconnectAll();

  // For the sessions (I/O thread).
  std::size_t OnConnection();
  void OnMessage(bool heart_beat);
  void Record(std::size_t connection, const std::uint8_t* bytes, std::size_t count);

 private:
  void Accept();

  const GameServerOptions options_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::thread thread_;
  std::uint16_t port_ = 0;
  std::vector<std::weak_ptr<GameServerSession>> sessions_;  // I/O thread

  std::atomic<std::uint64_t> connections_{0};
  std::atomic<std::uint64_t> messages_{0};
  std::atomic<std::uint64_t> heart_beats_{0};
  mutable std::mutex mutex_;
  FaultSetting fault_;
  std::vector<std::vector<std::uint8_t>> received_;
};

}  // namespace hearth::tools

#pragma once
// One client connection of the dev game server: reads frames, answers each one (echo, heartbeat
// or raw bytes) and applies the server's fault to the answers. Owns its socket and write queue.
#include <array>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game_server/game_server_options.h"

namespace hearth::tools {

class GameServer;

class GameServerSession : public std::enable_shared_from_this<GameServerSession> {
 public:
  GameServerSession(asio::ip::tcp::socket socket, GameServer& server, std::size_t number);
  void Start();
  // Closes once what is queued has gone out.
  void CloseAfterWrites();
  void Close();

 private:
  using Bytes = std::vector<std::uint8_t>;
  struct Chunk {
    Bytes bytes;
    bool drip = false;
    bool close_after = false;
    bool repeat = false;  // written again and again until the connection closes
  };

  void ReadHeader();
  void OnHeader(const asio::error_code& error);
  void OnBody(const asio::error_code& error);
  void Answer(std::int32_t id, Bytes body);
  void Reply(Bytes frame, std::int32_t id);
  void Queue(Chunk chunk);
  void WriteNext();
  void OnWritten(const asio::error_code& error, std::size_t bytes);

  asio::ip::tcp::socket socket_;
  asio::steady_timer drip_timer_;
  GameServer& server_;
  const std::size_t number_;
  std::array<std::uint8_t, 4> header_{};
  Bytes body_;
  std::deque<Chunk> queue_;
  std::size_t written_ = 0;  // of the front chunk
  bool writing_ = false;
  bool silenced_ = false;  // after a stall in the middle of a frame
};

}  // namespace hearth::tools

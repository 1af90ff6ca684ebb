/*
 * Accepts loopback TCP connections and runs a session for each on one background thread. Start
 * binds in the caller's thread, so failures surface there as exceptions; afterwards Accept re-arms
 * itself after each connection. The session list belongs to the I/O thread, so Stop and
 * DisconnectAll post their work to it. Sessions report back through OnConnection, OnMessage and
 * Record, whose results other threads read through atomics or under the mutex.
 */
#include "game_server/game_server.h"

#include <asio/post.hpp>
#include <stdexcept>
#include <utility>

#include "game_server/game_server_session.h"

namespace hearth::tools {

GameServer::GameServer(GameServerOptions options) : options_(std::move(options)), acceptor_(io_) {
  fault_ = {options_.fault, options_.fault_on};
}

GameServer::~GameServer() {
  // Destroying a std::thread that is still joinable terminates the process, so the join has to
  // happen first.
  Stop();
}

void GameServer::Start() {
  asio::error_code parse_error;
  // Parses literal addresses only; a host name such as "localhost" ends in the exception below.
  const asio::ip::address address = asio::ip::make_address(options_.host, parse_error);
  if (parse_error || !address.is_loopback())
    throw std::invalid_argument("the dev game server serves loopback addresses only: " +
                                options_.host);
  const asio::ip::tcp::endpoint endpoint(address, options_.port);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen();
  // With port 0 the system picks the port during bind, so the real one is read back here.
  port_ = acceptor_.local_endpoint().port();
  // Must come before the thread starts: run() returns at once when the context has no work.
  Accept();
  thread_ = std::thread([this] { io_.run(); });
}

void GameServer::Stop() {
  if (thread_.joinable()) {
    asio::post(io_, [this] {
      asio::error_code ignored;
      acceptor_.close(ignored);
      // The list holds weak pointers because a session is kept alive by its own pending handlers;
      // one that has ended fails to lock and is skipped.
      for (const auto& weak : sessions_) {
        if (auto session = weak.lock()) session->Close();
      }
      sessions_.clear();
      // Whatever the closes left queued (aborted reads and writes) is dropped with the context.
      io_.stop();
    });
    thread_.join();
  }
  // A second call, or one without a running thread, skips the block above and does only this.
  io_.stop();
}

void GameServer::Accept() {
  acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
    if (error) return;  // closed by Stop
    auto session = std::make_shared<GameServerSession>(std::move(socket), *this, OnConnection());
    std::erase_if(sessions_, [](const auto& weak) { return weak.expired(); });
    sessions_.push_back(session);
    session->Start();
    Accept();
  });
}

void GameServer::DisconnectAll() {
  asio::post(io_, [this] {
    for (const auto& weak : sessions_) {
      if (auto session = weak.lock()) session->CloseAfterWrites();
    }
  });
}

GameServer::Stats GameServer::stats() const {
  return {connections_.load(), messages_.load(), heart_beats_.load()};
}

// Sessions ask for the fault at each reply, so a change also reaches open connections; NeverRead
// is the exception, being checked when a session starts.
void GameServer::SetFault(Fault fault, std::optional<std::int32_t> fault_on) {
  std::lock_guard lock(mutex_);
  fault_ = {fault, fault_on};
}

GameServer::FaultSetting GameServer::fault() const {
  std::lock_guard lock(mutex_);
  return fault_;
}

std::vector<std::vector<std::uint8_t>> GameServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t GameServer::OnConnection() {
  std::lock_guard lock(mutex_);
  received_.emplace_back();
  ++connections_;
  // The slot's index is the connection's number. Slots are not removed, so it stays valid for
  // Record, and one is added even when recording is off.
  return received_.size() - 1;
}

void GameServer::OnMessage(bool heart_beat) {
  ++messages_;
  if (heart_beat) ++heart_beats_;
}

void GameServer::Record(std::size_t connection, const std::uint8_t* bytes, std::size_t count) {
  if (!options_.record) return;
  std::lock_guard lock(mutex_);
  received_[connection].insert(received_[connection].end(), bytes, bytes + count);
}

}  // namespace hearth::tools

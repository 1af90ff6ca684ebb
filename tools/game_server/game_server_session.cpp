#include "game_server/game_server_session.h"

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <iostream>
#include <string>
#include <utility>

#include "game_server/game_server.h"

namespace hearth::tools {

namespace {

std::int32_t ReadInt(const std::uint8_t* bytes) {
  const std::uint32_t value = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                              (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
  return static_cast<std::int32_t>(value);
}

void WriteInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  out.push_back(static_cast<std::uint8_t>(bits >> 24));
  out.push_back(static_cast<std::uint8_t>(bits >> 16));
  out.push_back(static_cast<std::uint8_t>(bits >> 8));
  out.push_back(static_cast<std::uint8_t>(bits));
}

std::vector<std::uint8_t> Frame(std::int32_t code, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> frame;
  frame.reserve(body.size() + 8);
  WriteInt(frame, static_cast<std::int32_t>(body.size() + 4));
  WriteInt(frame, code);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

std::vector<std::uint8_t> FirstHalf(std::vector<std::uint8_t> frame) {
  frame.resize(frame.size() / 2);
  return frame;
}
}  // namespace

GameServerSession::GameServerSession(asio::ip::tcp::socket socket, GameServer& server,
                                     std::size_t number)
    : socket_(std::move(socket)),
      drip_timer_(socket_.get_executor()),
      server_(server),
      number_(number) {}

void GameServerSession::Start() {
  asio::error_code ignored;
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  ReadHeader();
}

void GameServerSession::Close() {
  asio::error_code ignored;
  drip_timer_.cancel();
  socket_.close(ignored);
}

void GameServerSession::CloseAfterWrites() {
  if (queue_.empty()) return Close();
  queue_.back().close_after = true;
}

void GameServerSession::ReadHeader() {
  asio::async_read(socket_, asio::buffer(header_),
                   [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                     self->OnHeader(error);
                   });
}

void GameServerSession::OnHeader(const asio::error_code& error) {
  if (error) return Close();
  server_.Record(number_, header_.data(), header_.size());
  const std::int32_t length = ReadInt(header_.data());
  if (length < 4 || length > server_.options().max_frame_length) {
    std::cerr << "closing a connection: frame length out of range: " << length << std::endl;
    return Close();
  }
  body_.resize(static_cast<std::size_t>(length));
  asio::async_read(
      socket_, asio::buffer(body_),
      [self = shared_from_this()](const asio::error_code& e, std::size_t) { self->OnBody(e); });
}

void GameServerSession::OnBody(const asio::error_code& error) {
  if (error) return Close();
  server_.Record(number_, body_.data(), body_.size());
  const std::int32_t id = ReadInt(body_.data());
  Bytes body(body_.begin() + 4, body_.end());
  Answer(id, std::move(body));
  ReadHeader();
}

void GameServerSession::Answer(std::int32_t id, Bytes body) {
  const GameServerOptions& options = server_.options();
  const bool heart_beat = id == options.heart_beat_id;
  server_.OnMessage(heart_beat);
  if (options.raw_id && id == *options.raw_id) return Queue({std::move(body)});
  std::int32_t code = id;
  if (heart_beat) {
    if (server_.fault().fault == Fault::IgnoreHeartBeat) return;
    code = options.heart_beat_code;
    body.clear();
  } else if (auto mapped = options.code_map.find(id); mapped != options.code_map.end()) {
    code = mapped->second;
  }
  if (options.verbose) {
    std::cout << "message id " << id << " body bytes " << body.size() << " answered with code "
              << code << std::endl;
  }
  Reply(Frame(code, body), id);
}

void GameServerSession::Reply(Bytes frame, std::int32_t id) {
  if (silenced_) return;
  const GameServer::FaultSetting setting = server_.fault();
  const bool hit = !setting.fault_on || *setting.fault_on == id;
  switch (hit ? setting.fault : Fault::None) {
    case Fault::None:
    case Fault::IgnoreHeartBeat:
      return Queue({std::move(frame)});
    case Fault::Drip:
      return Queue({std::move(frame), true});
    case Fault::Stall:
      return;
    case Fault::StallMidFrame:
      silenced_ = true;
      return Queue({FirstHalf(std::move(frame))});
    case Fault::CloseMidFrame:
      silenced_ = true;
      return Queue({FirstHalf(std::move(frame)), false, true});
    case Fault::HugeLength: {
      silenced_ = true;
      Bytes hostile;
      WriteInt(hostile, server_.options().huge_length);
      hostile.insert(hostile.end(), frame.begin() + 4, frame.begin() + 8);
      return Queue({std::move(hostile)});
    }
  }
}

void GameServerSession::Queue(Chunk chunk) {
  queue_.push_back(std::move(chunk));
  if (!writing_) WriteNext();
}

void GameServerSession::WriteNext() {
  while (!queue_.empty() && written_ == queue_.front().bytes.size()) {
    const bool close = queue_.front().close_after;
    queue_.pop_front();
    written_ = 0;
    if (close) return Close();
  }
  if (queue_.empty()) {
    writing_ = false;
    return;
  }
  writing_ = true;
  const Chunk& chunk = queue_.front();
  const std::size_t count = chunk.drip ? 1 : chunk.bytes.size() - written_;
  asio::async_write(socket_, asio::buffer(chunk.bytes.data() + written_, count),
                    [self = shared_from_this()](const asio::error_code& error, std::size_t n) {
                      self->OnWritten(error, n);
                    });
}

void GameServerSession::OnWritten(const asio::error_code& error, std::size_t bytes) {
  if (error) return Close();
  written_ += bytes;
  if (!queue_.front().drip || written_ == queue_.front().bytes.size()) return WriteNext();
  drip_timer_.expires_after(server_.options().drip_interval);
  drip_timer_.async_wait([self = shared_from_this()](const asio::error_code& e) {
    if (!e) self->WriteNext();
  });
}

}  // namespace hearth::tools

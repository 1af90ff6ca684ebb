#include "game_server/game_server_session.h"

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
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

// A length field of our choosing, then the code of the reply frame, then nothing.
std::vector<std::uint8_t> LengthThenCode(std::int32_t length,
                                         const std::vector<std::uint8_t>& frame) {
  std::vector<std::uint8_t> hostile;
  WriteInt(hostile, length);
  hostile.insert(hostile.end(), frame.begin() + 4, frame.begin() + 8);
  return hostile;
}

// A frame whose length is too short to hold a code, with as many bytes as it announces.
std::vector<std::uint8_t> ShortFrame(std::int32_t length) {
  std::vector<std::uint8_t> frame;
  WriteInt(frame, length);
  frame.resize(frame.size() + static_cast<std::size_t>(length), 0xEE);
  return frame;
}

// Zero-length frames, many to a write so the flood is fast.
constexpr std::size_t kZeroFloodBytes = 64 * 1024;

// What a web client would send a server it took us for.
constexpr std::string_view kHttpRequest =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: hearth-game-server\r\nAccept: */*\r\n\r\n";

// A minimal TLS 1.2 ClientHello record: one cipher suite, no extensions. Only its first bytes
// matter (read as a length they are 0x16030100), the rest makes it look like the real thing.
std::vector<std::uint8_t> TlsClientHello() {
  std::vector<std::uint8_t> hello = {0x03, 0x03};  // client version TLS 1.2
  for (std::uint8_t i = 0; i < 32; ++i) hello.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  const std::uint8_t rest[] = {
      0x00,                    // session id length
      0x00, 0x02, 0xC0, 0x2F,  // cipher suites: TLS_ECDHE_RSA_WITH_AES_128_GCM_SHA256
      0x01, 0x00,              // compression methods: null
      0x00, 0x00,              // extensions length
  };
  hello.insert(hello.end(), std::begin(rest), std::end(rest));
  const auto size = static_cast<std::uint8_t>(hello.size());
  std::vector<std::uint8_t> record = {0x16, 0x03, 0x01, 0x00, static_cast<std::uint8_t>(size + 4),
                                      0x01, 0x00, 0x00, size};  // record, then handshake header
  record.insert(record.end(), hello.begin(), hello.end());
  return record;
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
  if (server_.fault().fault == Fault::NeverRead) {
    // What the client sends piles up in the kernel's buffers. The wait keeps the session (and
    // its socket) alive without reading until the socket fails or the server stops.
    socket_.async_wait(asio::socket_base::wait_error,
                       [self = shared_from_this()](const asio::error_code&) { self->Close(); });
    return;
  }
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
    case Fault::HugeLength:
      silenced_ = true;
      return Queue({LengthThenCode(server_.options().huge_length, frame)});
    case Fault::NegativeLength:
      silenced_ = true;
      return Queue({LengthThenCode(server_.options().negative_length, frame)});
    case Fault::ShortLength:
      // The reply follows it: a client that skips the short frame reads the reply.
      Queue({ShortFrame(server_.options().short_length)});
      return Queue({std::move(frame)});
    case Fault::ZeroFlood:
      silenced_ = true;
      return Queue({.bytes = Bytes(kZeroFloodBytes, 0), .repeat = true});
    case Fault::Http:
      silenced_ = true;
      return Queue({Bytes(kHttpRequest.begin(), kHttpRequest.end())});
    case Fault::TlsHello:
      silenced_ = true;
      return Queue({TlsClientHello()});
    case Fault::NeverRead:  // nothing is read, so nothing is answered
      return;
  }
}

void GameServerSession::Queue(Chunk chunk) {
  queue_.push_back(std::move(chunk));
  if (!writing_) WriteNext();
}

void GameServerSession::WriteNext() {
  while (!queue_.empty() && written_ == queue_.front().bytes.size()) {
    // A flood ends only with the connection, or at a chunk boundary when asked to close.
    if (queue_.front().repeat && !queue_.front().close_after) {
      written_ = 0;
      break;
    }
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

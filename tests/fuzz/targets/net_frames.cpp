// The game's frames as a network connection cuts them: a loopback peer sends the stream in the
// chunk sizes the input gives, the connection's reader cuts it with the game's channel helper,
// and what arrives must be exactly the frames of the stream, in order, ended as the stream ends
// (cleanly at a frame boundary, by a framing error at a length out of range, or by a receive
// error inside a frame). Input: byte 0 is the number n (0-15) of chunk-size bytes that follow;
// each is a chunk of 1-256 bytes, used in turn; the rest is the stream.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "framework/net/network_connection.h"
#include "fuzz_target.h"
#include "host/net/network_channel_helper.h"
#include "host/net/protocol_packet.h"

namespace {

using hearth::framework::ConnectionEvent;
using hearth::framework::NetworkErrorCode;

// How long one input may take before it counts as a hang.
constexpr auto kNetFramesPatience = std::chrono::seconds(10);

struct NetFramesListener {
  int fd = -1;
  std::uint16_t port = 0;
  NetFramesListener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
      hearth::fuzz::Fault("cannot listen on loopback");
    }
    port = ntohs(addr.sin_port);
  }
};

// What the stream should bring: each whole frame's code and body (frames shorter than the code
// are dropped by the helper), then how it ends.
struct NetFramesExpected {
  std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> packets;
  ConnectionEvent::Kind end = ConnectionEvent::Kind::PeerClosed;
  NetworkErrorCode code = NetworkErrorCode::Unknown;
};

std::int32_t NetFramesBigEndian(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 |
                                   static_cast<std::uint32_t>(p[1]) << 16 |
                                   static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
}

NetFramesExpected NetFramesCut(hearth::fuzz::Input stream,
                               const hearth::framework::ConnectionLimits& limits) {
  NetFramesExpected expected;
  std::size_t at = 0;
  while (at < stream.size()) {
    if (stream.size() - at < 4) break;
    const std::int32_t length = NetFramesBigEndian(stream.data() + at);
    if (length < limits.min_packet_length || length > limits.max_packet_length) {
      expected.end = ConnectionEvent::Kind::Error;
      expected.code = NetworkErrorCode::FramingError;
      return expected;
    }
    if (stream.size() - at - 4 < static_cast<std::size_t>(length)) break;
    if (length >= 4) {
      const std::uint8_t* body = stream.data() + at + 4;
      expected.packets.emplace_back(NetFramesBigEndian(body),
                                    std::vector<std::uint8_t>(body + 4, body + length));
    }
    at += 4 + static_cast<std::size_t>(length);
  }
  if (at < stream.size()) {
    expected.end = ConnectionEvent::Kind::Error;
    expected.code = NetworkErrorCode::ReceiveError;
  }
  return expected;
}

// Waits for the connection's socket; the connection's own failure to connect ends the run.
int NetFramesAccept(int listener, hearth::framework::NetworkConnection& connection,
                    std::vector<ConnectionEvent>& events) {
  const auto deadline = std::chrono::steady_clock::now() + kNetFramesPatience;
  pollfd p{listener, POLLIN, 0};
  while (::poll(&p, 1, 20) != 1) {
    connection.TakeEvents(events);
    for (const ConnectionEvent& event : events) {
      if (event.kind == ConnectionEvent::Kind::Error) {
        hearth::fuzz::Fault("the connection failed to connect: " + event.message);
      }
    }
    if (std::chrono::steady_clock::now() > deadline)
      hearth::fuzz::Fault("the connection never came");
  }
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) hearth::fuzz::Fault("accept failed");
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// Closes without TIME_WAIT (our end already sent its FIN): a run makes hundreds of connections a
// second, which would otherwise use up the loopback's ports.
void NetFramesClose(int fd) {
  const linger abort_close{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_close, sizeof abort_close);
  ::close(fd);
}

// Sends the stream in the given chunk sizes; a reader that has stopped makes the rest fail,
// which is fine.
void NetFramesSend(int fd, hearth::fuzz::Input stream, hearth::fuzz::Input chunk_sizes) {
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    std::size_t chunk = stream.size() - at;
    if (!chunk_sizes.empty()) {
      chunk = std::min<std::size_t>(chunk, chunk_sizes[i % chunk_sizes.size()] + 1u);
    }
    const ssize_t sent = ::send(fd, stream.data() + at, chunk, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += static_cast<std::size_t>(sent);
  }
}

}  // namespace

HEARTH_FUZZ_TARGET(net_frames) {
  static const NetFramesListener listener;
  if (input.empty()) return;
  const std::size_t sizes = std::min<std::size_t>(input[0] % 16, input.size() - 1);
  const hearth::fuzz::Input chunk_sizes = input.subspan(1, sizes);
  const hearth::fuzz::Input stream = input.subspan(1 + sizes);

  const hearth::framework::ConnectionLimits limits;
  hearth::framework::NetworkConnection connection(
      "fuzz", std::make_shared<hearth::NetworkChannelHelper>(), limits);
  connection.Start("127.0.0.1", listener.port, hearth::framework::AddressFamily::Unknown);
  std::vector<ConnectionEvent> events;
  const int peer = NetFramesAccept(listener.fd, connection, events);
  NetFramesSend(peer, stream, chunk_sizes);
  ::shutdown(peer, SHUT_WR);

  const auto deadline = std::chrono::steady_clock::now() + kNetFramesPatience;
  const auto ended = [&] {
    return !events.empty() && (events.back().kind == ConnectionEvent::Kind::Error ||
                               events.back().kind == ConnectionEvent::Kind::PeerClosed);
  };
  while (!ended()) {
    if (std::chrono::steady_clock::now() > deadline) hearth::fuzz::Fault("the connection hangs");
    connection.TakeEvents(events);
    if (!ended()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  NetFramesClose(peer);
  connection.Stop();

  const NetFramesExpected expected = NetFramesCut(stream, limits);
  std::size_t next = 0;
  for (const ConnectionEvent& event : events) {
    if (event.kind != ConnectionEvent::Kind::Packet) continue;
    const auto* packet = dynamic_cast<const hearth::ProtocolPacket*>(event.packet.get());
    if (packet == nullptr || next >= expected.packets.size() ||
        packet->Code != expected.packets[next].first ||
        packet->Data != expected.packets[next].second) {
      hearth::fuzz::Fault("a packet that is not the stream's next frame");
    }
    ++next;
  }
  if (next != expected.packets.size()) hearth::fuzz::Fault("frames of the stream went missing");
  if (events.back().kind != expected.end ||
      (expected.end == ConnectionEvent::Kind::Error && events.back().error_code != expected.code)) {
    hearth::fuzz::Fault("the stream ended another way than its bytes say: " +
                        events.back().message);
  }
}

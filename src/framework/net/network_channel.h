#pragma once
// A named TCP channel to a game server. It connects, sends and receives on a connection of its
// own thread and brings what happened there to the main thread once per frame, in order:
// received packets to their handlers, then heartbeats and the network events on the event bus.
// Owns the helper, the packet handlers, the settings and the current connection.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/game_event_args.h"
#include "framework/net/connection_limits.h"
#include "framework/net/i_network_channel_helper.h"
#include "framework/net/i_packet_handler.h"
#include "framework/net/network_types.h"

namespace hearth::engine {
class Logger;
}

namespace hearth::framework {

class NetworkConnection;
struct ConnectionEvent;

class NetworkChannel : public std::enable_shared_from_this<NetworkChannel> {
 public:
  // Receives the network events the channel raises (the network manager fires them on the bus).
  using EventSink = std::function<void(std::unique_ptr<GameEventArgs>)>;

  // Creates the channel and initializes the helper with it. `log` may be null (the current
  // engine's log is used then).
  static std::shared_ptr<NetworkChannel> Create(std::string name,
                                                std::shared_ptr<INetworkChannelHelper> helper,
                                                EventSink sink, engine::Logger* log = nullptr);
  ~NetworkChannel();
  NetworkChannel(const NetworkChannel&) = delete;
  NetworkChannel& operator=(const NetworkChannel&) = delete;

  const std::string& name() const { return name_; }
  ServiceType service_type() const { return ServiceType::Tcp; }
  INetworkChannelHelper& helper() const { return *helper_; }
  // True from the connected event until the channel closes.
  bool connected() const { return state_ == State::Connected; }
  bool connecting() const { return state_ == State::Connecting; }
  bool shut_down() const { return shut_down_; }
  // The family of the current connection (Unknown when there is none).
  AddressFamily address_family() const;

  // Settings; the connection limits apply from the next Connect.
  float heart_beat_interval() const { return heart_beat_interval_; }
  void set_heart_beat_interval(float seconds) { heart_beat_interval_ = seconds > 0 ? seconds : 0; }
  std::int32_t miss_heart_beat_count() const { return miss_heart_beat_count_; }
  const ConnectionLimits& limits() const { return limits_; }
  ConnectionLimits& limits() { return limits_; }

  // Counters for the scripts and the tests.
  std::size_t send_queue_bytes() const;
  std::size_t receive_queue_count() const;
  std::uint64_t sent_packet_count() const { return sent_packets_; }
  std::uint64_t received_packet_count() const { return received_packets_; }
  std::uint64_t sent_byte_count() const { return sent_bytes_; }
  std::uint64_t received_byte_count() const { return received_bytes_; }

  // The last kRecentPackets packets either way, oldest first, for the developer tools: each
  // with its running number (1 for the channel's first; the last is the count sent and
  // received), direction, id and frame size.
  struct PacketTraffic {
    std::uint64_t serial = 0;
    bool sent = false;
    std::int32_t id = 0;
    std::uint32_t bytes = 0;
  };
  static constexpr std::size_t kRecentPackets = 256;
  // Calls `visit` for each kept packet whose serial is above `after`.
  template <class Visit>
  void ForEachRecentPacket(std::uint64_t after, Visit visit) const {
    const std::uint64_t last = last_packet_serial();
    const std::uint64_t first = last > kRecentPackets ? last - kRecentPackets : 0;
    for (std::uint64_t s = std::max(after, first); s < last; ++s) {
      visit(recent_packets_[s % kRecentPackets]);
    }
  }
  std::uint64_t last_packet_serial() const { return sent_packets_ + received_packets_; }

  // Several handlers may share an id; each one is called, in registration order.
  void RegisterHandler(std::shared_ptr<IPacketHandler> handler);
  std::size_t handler_count() const;

  // Starts connecting; false (with a warning) when the channel is connecting, connected or shut
  // down, or the port is not 1..65535. Failures to connect arrive as network-error events.
  bool Connect(const std::string& address, std::int32_t port);
  bool Connect(const std::string& address, std::int32_t port, AddressFamily family);
  // Drops the connection and whatever is queued either way; the closed event follows when the
  // channel was connected.
  void Close();
  // Serializes the packet into the send queue; false when the channel is not connected or the
  // helper cannot serialize it. A full send queue is a network error that closes the channel.
  bool Send(Packet& packet);

  // Main thread, once per frame: deliver, report, beat.
  void Update(float realElapseSeconds);
  // Closes, shuts the helper down and drops the handlers; the channel is unusable afterwards.
  void Shutdown();

 private:
  enum class State { Closed, Connecting, Connected };

  NetworkChannel(std::string name, std::shared_ptr<INetworkChannelHelper> helper, EventSink sink,
                 engine::Logger* log);
  engine::Logger& log() const;
  void Fire(std::unique_ptr<GameEventArgs> args);
  bool Refuse(const char* reason);
  void Handle(ConnectionEvent& event);
  void Deliver(std::unique_ptr<Packet> packet, std::uint32_t wire_bytes);
  void Note(bool sent, std::int32_t id, std::size_t bytes);
  void ReportError(NetworkErrorCode code, std::int32_t socket_error, const std::string& message);
  void HeartBeat(float elapsed);

  const std::string name_;
  const std::shared_ptr<INetworkChannelHelper> helper_;
  const EventSink sink_;
  engine::Logger* const log_;
  ConnectionLimits limits_;
  std::unordered_map<std::int32_t, std::vector<std::shared_ptr<IPacketHandler>>> handlers_;
  std::unique_ptr<NetworkConnection> connection_;
  std::vector<ConnectionEvent> events_;  // empty between updates; kept for its capacity
  State state_ = State::Closed;
  bool shut_down_ = false;
  // Changes whenever the connection does, so a handler that closes or reconnects stops the
  // delivery of what the old connection received.
  std::uint64_t generation_ = 0;

  float heart_beat_interval_ = 0;
  double heart_beat_elapsed_ = 0;
  bool heart_beat_sent_ = false;
  bool received_since_heart_beat_ = false;
  std::int32_t miss_heart_beat_count_ = 0;
  std::uint64_t sent_packets_ = 0;
  std::uint64_t received_packets_ = 0;
  std::uint64_t sent_bytes_ = 0;
  std::uint64_t received_bytes_ = 0;
  std::array<PacketTraffic, kRecentPackets> recent_packets_{};
};

}  // namespace hearth::framework

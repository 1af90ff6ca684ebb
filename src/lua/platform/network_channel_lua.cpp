#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/net/network_channel.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using framework::ConnectionLimits;
using framework::NetworkChannel;

double Positive(const char* name, double value) {
  if (!(value > 0)) throw std::invalid_argument(fmt::format("{} must be greater than 0", name));
  return value;
}

std::int32_t NotNegative(const char* name, std::int32_t value) {
  if (value < 0) throw std::invalid_argument(fmt::format("{} must not be negative", name));
  return value;
}

std::size_t PositiveSize(const char* name, std::int64_t value) {
  if (value <= 0) throw std::invalid_argument(fmt::format("{} must be greater than 0", name));
  return static_cast<std::size_t>(value);
}

void RegisterState(lua::Class<NetworkChannel>& cls) {
  cls.Property("Name", &NetworkChannel::name, "the channel's name in the network manager")
      .Property("ServiceType", &NetworkChannel::service_type, "always ServiceType.Tcp")
      .Property("Connected", &NetworkChannel::connected,
                "true from the connected event until the channel closes")
      .Property("AddressFamily", &NetworkChannel::address_family,
                "the family of the current connection (Unknown when there is none)")
      .Property(
          "NetworkChannelHelper", [](NetworkChannel & c) -> auto& { return c.helper(); },
          "the helper the channel was created with")
      .Property("SendQueueBytes", &NetworkChannel::send_queue_bytes,
                "bytes queued and not yet written to the socket")
      .Property("ReceiveQueueCount", &NetworkChannel::receive_queue_count,
                "received items waiting for the next update")
      .Property("SentPacketCount", &NetworkChannel::sent_packet_count,
                "packets queued for sending since the channel was made")
      .Property("ReceivedPacketCount", &NetworkChannel::received_packet_count,
                "packets delivered to the handlers since the channel was made")
      .Property("HandlerCount", &NetworkChannel::handler_count, "registered packet handlers");
}

void RegisterSettings(lua::Class<NetworkChannel>& cls) {
  cls.Property("HeartBeatInterval", &NetworkChannel::heart_beat_interval,
               &NetworkChannel::set_heart_beat_interval,
               "seconds between heartbeats; 0 turns them off")
      .Property("MissHeartBeatCount", &NetworkChannel::miss_heart_beat_count,
                "heartbeats missed in a row; a received packet resets it")
      .Property(
          "ConnectTimeout", [](NetworkChannel& c) { return c.limits().connect_timeout; },
          [](NetworkChannel& c, double s) {
            c.limits().connect_timeout = Positive("ConnectTimeout", s);
          },
          "seconds a connection attempt may take (default 10)")
      .Property(
          "FrameDeadline", [](NetworkChannel& c) { return c.limits().frame_deadline; },
          [](NetworkChannel& c, double s) {
            c.limits().frame_deadline = Positive("FrameDeadline", s);
          },
          "seconds from a frame's first byte to its last before the channel fails (default 30)")
      .Property(
          "MinPacketLength", [](NetworkChannel& c) { return c.limits().min_packet_length; },
          [](NetworkChannel& c, std::int32_t n) {
            if (n > c.limits().max_packet_length)
              throw std::invalid_argument("MinPacketLength must not be above MaxPacketLength");
            c.limits().min_packet_length = NotNegative("MinPacketLength", n);
          },
          "smallest length field accepted (default 0; the game's channel helper raises it to 4, "
          "the code's length); below is a framing error")
      .Property(
          "MaxPacketLength", [](NetworkChannel& c) { return c.limits().max_packet_length; },
          [](NetworkChannel& c, std::int32_t n) {
            if (n < c.limits().min_packet_length)
              throw std::invalid_argument("MaxPacketLength must not be below MinPacketLength");
            c.limits().max_packet_length = n;
          },
          "largest length field accepted (default 16 MiB); above is a framing error")
      .Property(
          "ReceiveBufferSize", [](NetworkChannel& c) { return c.limits().receive_buffer_size; },
          [](NetworkChannel& c, std::int32_t n) {
            c.limits().receive_buffer_size = NotNegative("ReceiveBufferSize", n);
          },
          "socket receive buffer for the next connection (0: the system's)")
      .Property(
          "SendBufferSize", [](NetworkChannel& c) { return c.limits().send_buffer_size; },
          [](NetworkChannel& c, std::int32_t n) {
            c.limits().send_buffer_size = NotNegative("SendBufferSize", n);
          },
          "socket send buffer for the next connection (0: the system's)")
      .Property(
          "MaxSendQueueBytes",
          [](NetworkChannel& c) {
            return static_cast<std::int64_t>(c.limits().max_send_queue_bytes);
          },
          [](NetworkChannel& c, std::int64_t n) {
            c.limits().max_send_queue_bytes = PositiveSize("MaxSendQueueBytes", n);
          },
          "bytes a peer may leave unread before the channel fails (default 16 MiB)")
      .Property(
          "MaxReceiveQueueBytes",
          [](NetworkChannel& c) {
            return static_cast<std::int64_t>(c.limits().max_receive_queue_bytes);
          },
          [](NetworkChannel& c, std::int64_t n) {
            c.limits().max_receive_queue_bytes = PositiveSize("MaxReceiveQueueBytes", n);
          },
          "received bytes held for the next update before reading pauses (default 16 MiB)");
}

void RegisterOperations(lua::Class<NetworkChannel>& cls) {
  using framework::AddressFamily;
  cls.Method(
         "Connect",
         [](NetworkChannel& c, const std::string& address, std::int32_t port) {
           return c.Connect(address, port);
         },
         {"address", "port"}, "false when busy; a literal IPv4/IPv6 address or a host name")
      .Method(
          "Connect",
          [](NetworkChannel& c, const std::string& address, std::int32_t port,
             AddressFamily family) { return c.Connect(address, port, family); },
          {"address", "port", "family"}, "only an address of that AddressFamily")
      .Method("Close", &NetworkChannel::Close,
              "drops the connection and its queues; the closed event follows when connected")
      .Method("Send", &NetworkChannel::Send, {"packet"},
              "false when not connected; the helper serializes it now")
      .Method("RegisterHandler", &NetworkChannel::RegisterHandler, {"handler"},
              "another handler for the packets of handler.Id");
}
}  // namespace

void RegisterNetworkChannel(lua::State& state, engine::Engine&) {
  lua::Class<NetworkChannel> cls(state, "NetworkChannel",
                                 "A named TCP channel to a game server; packets and events reach "
                                 "the main thread once per frame, in order");
  RegisterState(cls);
  RegisterSettings(cls);
  RegisterOperations(cls);
}

}  // namespace hearth::lua::platform

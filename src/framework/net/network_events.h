#pragma once
// A network channel's events, each about the channel in Channel (compare it with the channel
// you serve); scripts see it as NetworkChannel.
// Pooled: the channel takes one from the reference pool, fills it and fires it on the event bus.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"
#include "framework/net/network_types.h"

namespace hearth::framework {

class NetworkChannel;

namespace detail {
template <class Event>
auto ChannelField() {
  return EventField<Event, std::shared_ptr<NetworkChannel>>{&Event::Channel, "NetworkChannel",
                                                            "the channel the event is about"};
}
}  // namespace detail

// A network channel has connected to its server.
class NetworkConnectedEventArgs final : public EventArgs<NetworkConnectedEventArgs> {
 public:
  std::shared_ptr<NetworkChannel> Channel;

  static auto Fields() { return std::tuple{detail::ChannelField<Self>()}; }
};

// A connected network channel has closed (by the scripts, the peer, or an error).
class NetworkClosedEventArgs final : public EventArgs<NetworkClosedEventArgs> {
 public:
  std::shared_ptr<NetworkChannel> Channel;

  static auto Fields() { return std::tuple{detail::ChannelField<Self>()}; }
};

// A heartbeat interval passed without a packet from the server since the previous heartbeat.
class NetworkMissHeartBeatEventArgs final : public EventArgs<NetworkMissHeartBeatEventArgs> {
 public:
  std::shared_ptr<NetworkChannel> Channel;
  // Heartbeats missed in a row; a packet from the server resets it.
  std::int32_t MissCount = 0;

  static auto Fields() {
    return std::tuple{detail::ChannelField<Self>(),
                      Field(&Self::MissCount, "MissCount",
                            "heartbeats missed in a row (a received packet resets it)")};
  }
};

// A network channel failed; the channel has stopped reading and writing.
class NetworkErrorEventArgs final : public EventArgs<NetworkErrorEventArgs> {
 public:
  std::shared_ptr<NetworkChannel> Channel;
  NetworkErrorCode ErrorCode = NetworkErrorCode::Unknown;
  // The operating system's error number, or 0 when the failure is not a socket error.
  std::int32_t SocketErrorCode = 0;
  std::string ErrorMessage;

  static auto Fields() {
    return std::tuple{
        detail::ChannelField<Self>(),
        Field(&Self::ErrorCode, "ErrorCode", "a NetworkErrorCode")
            .ClearedTo(NetworkErrorCode::Unknown),
        Field(&Self::SocketErrorCode, "SocketErrorCode", "the system error number, or 0"),
        Field(&Self::ErrorMessage, "ErrorMessage", "what went wrong")};
  }
};

// The channel's helper reported an error of its own while decoding.
class NetworkCustomErrorEventArgs final : public EventArgs<NetworkCustomErrorEventArgs> {
 public:
  std::shared_ptr<NetworkChannel> Channel;
  // What the helper reported (its own kind of value).
  std::any CustomErrorData;

  static auto Fields() {
    return std::tuple{detail::ChannelField<Self>(),
                      Field(&Self::CustomErrorData, "CustomErrorData", "what the helper reported")};
  }
};

}  // namespace hearth::framework

#pragma once
// A network channel failed; the channel has stopped reading and writing.
// Pooled: the channel takes one from the reference pool, fills it and fires it on the event bus.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/game_event_args.h"
#include "framework/net/network_types.h"

namespace hearth::framework {

class NetworkChannel;

class NetworkErrorEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<NetworkErrorEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  // The channel the event is about; compare it with the channel you serve.
  std::shared_ptr<NetworkChannel> Channel;
  NetworkErrorCode ErrorCode = NetworkErrorCode::Unknown;
  // The operating system's error number, or 0 when the failure is not a socket error.
  std::int32_t SocketErrorCode = 0;
  std::string ErrorMessage;

  NetworkErrorEventArgs& Fill(std::shared_ptr<NetworkChannel> channel, NetworkErrorCode errorCode,
                              std::int32_t socketErrorCode, std::string errorMessage);
  void Clear() override;
};

}  // namespace hearth::framework

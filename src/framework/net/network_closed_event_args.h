#pragma once
// A connected network channel has closed (by the scripts, the peer, or an error).
// Pooled: the channel takes one from the reference pool, fills it and fires it on the event bus.
#include <cstdint>
#include <memory>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class NetworkChannel;

class NetworkClosedEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<NetworkClosedEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  // The channel the event is about; compare it with the channel you serve.
  std::shared_ptr<NetworkChannel> Channel;

  NetworkClosedEventArgs& Fill(std::shared_ptr<NetworkChannel> channel);
  void Clear() override;
};

}  // namespace hearth::framework

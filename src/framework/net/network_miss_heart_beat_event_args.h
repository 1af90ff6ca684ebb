#pragma once
// A heartbeat interval passed without a packet from the server since the previous heartbeat.
// Pooled: the channel takes one from the reference pool, fills it and fires it on the event bus.
#include <cstdint>
#include <memory>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

class NetworkChannel;

class NetworkMissHeartBeatEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<NetworkMissHeartBeatEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  // The channel the event is about; compare it with the channel you serve.
  std::shared_ptr<NetworkChannel> Channel;
  // Heartbeats missed in a row; a packet from the server resets it.
  std::int32_t MissCount = 0;

  NetworkMissHeartBeatEventArgs& Fill(std::shared_ptr<NetworkChannel> channel,
                                      std::int32_t missCount);
  void Clear() override;
};

}  // namespace hearth::framework

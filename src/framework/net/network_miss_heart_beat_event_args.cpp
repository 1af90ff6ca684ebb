/*
 * Loads a channel and its miss count into a pooled event. Clear drops the channel reference and
 * sets the count back to 0.
 */
#include "framework/net/network_miss_heart_beat_event_args.h"

#include <utility>

#include "framework/net/network_channel.h"

namespace hearth::framework {

NetworkMissHeartBeatEventArgs& NetworkMissHeartBeatEventArgs::Fill(
    std::shared_ptr<NetworkChannel> channel, std::int32_t missCount) {
  Channel = std::move(channel);
  MissCount = missCount;
  return *this;
}

void NetworkMissHeartBeatEventArgs::Clear() {
  Channel.reset();
  MissCount = 0;
}

}  // namespace hearth::framework

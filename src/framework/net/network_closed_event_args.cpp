/*
 * Fills the closed event with its channel and lets that reference go on clearing, so the pool
 * keeps no channel alive.
 */
#include "framework/net/network_closed_event_args.h"

#include <utility>

#include "framework/net/network_channel.h"

namespace hearth::framework {

NetworkClosedEventArgs& NetworkClosedEventArgs::Fill(std::shared_ptr<NetworkChannel> channel) {
  Channel = std::move(channel);
  return *this;
}

void NetworkClosedEventArgs::Clear() {
  Channel.reset();
}

}  // namespace hearth::framework

/*
 * Fills the connected event with its channel and drops that reference on clearing, so a pooled
 * object holds no channel.
 */
#include "framework/net/network_connected_event_args.h"

#include <utility>

#include "framework/net/network_channel.h"

namespace hearth::framework {

NetworkConnectedEventArgs& NetworkConnectedEventArgs::Fill(
    std::shared_ptr<NetworkChannel> channel) {
  Channel = std::move(channel);
  return *this;
}

void NetworkConnectedEventArgs::Clear() {
  Channel.reset();
}

}  // namespace hearth::framework

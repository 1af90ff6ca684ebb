/*
 * Moves the channel and the helper's error value into a pooled event. Clear empties both, so an
 * instance waiting for reuse keeps neither alive.
 */
#include "framework/net/network_custom_error_event_args.h"

#include <utility>

#include "framework/net/network_channel.h"

namespace hearth::framework {

NetworkCustomErrorEventArgs& NetworkCustomErrorEventArgs::Fill(
    std::shared_ptr<NetworkChannel> channel, std::any customErrorData) {
  Channel = std::move(channel);
  CustomErrorData = std::move(customErrorData);
  return *this;
}

void NetworkCustomErrorEventArgs::Clear() {
  Channel.reset();
  CustomErrorData.reset();
}

}  // namespace hearth::framework

/*
 * Loads one failure into a pooled event: the channel, both codes and the message. Fill returns the
 * event itself so calls can be chained. Clear puts back the header's defaults and drops the
 * channel reference, so no earlier failure shows through.
 */
#include "framework/net/network_error_event_args.h"

#include <utility>

#include "framework/net/network_channel.h"

namespace hearth::framework {

NetworkErrorEventArgs& NetworkErrorEventArgs::Fill(std::shared_ptr<NetworkChannel> channel,
                                                   NetworkErrorCode errorCode,
                                                   std::int32_t socketErrorCode,
                                                   std::string errorMessage) {
  Channel = std::move(channel);
  ErrorCode = errorCode;
  SocketErrorCode = socketErrorCode;
  ErrorMessage = std::move(errorMessage);
  return *this;
}

void NetworkErrorEventArgs::Clear() {
  Channel.reset();
  ErrorCode = NetworkErrorCode::Unknown;
  SocketErrorCode = 0;
  ErrorMessage.clear();
}

}  // namespace hearth::framework

#pragma once
// The send operation the scripts call on a network channel: frames a message id and body into
// one new BytesPacket and hands it to the channel.
#include <cstdint>

#include "engine/bytes.h"

namespace hearth {

namespace framework {
class NetworkChannel;
}

class NetworkChannelExtension {
 public:
  NetworkChannelExtension() = delete;

  // Frames (4 + body length, msgId, body) big-endian; dropped silently when the channel is not
  // connected.
  static void SendMessage(framework::NetworkChannel& m_NetworkChannel, std::int32_t msgId,
                          const engine::Bytes& bytes);
  // The frame SendMessage puts on the wire.
  static engine::Bytes Frame(std::int32_t msgId, const engine::Bytes& bytes);
};

}  // namespace hearth

#pragma once
// Receives, on the main thread, every packet whose id equals the handler's.
#include <cstdint>

namespace hearth::framework {

class NetworkChannel;
class Packet;

class IPacketHandler {
 public:
  virtual ~IPacketHandler() = default;
  virtual std::int32_t Id() const = 0;
  // `sender` is the channel that received the packet; the packet returns to the reference pool
  // when this returns, so keep a copy of what is needed later.
  virtual void Handle(NetworkChannel* sender, Packet& packet) = 0;
};

}  // namespace hearth::framework

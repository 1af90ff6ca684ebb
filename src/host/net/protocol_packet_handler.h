#pragma once
// Delivers every received ProtocolPacket to the script global "NetMsg"(code, data). Keeps the
// function it found when it was made; while it has none, it looks again for each packet.
#include <cstdint>

#include "engine/bytes.h"
#include "framework/net/i_packet_handler.h"
#include "lua/function.h"

namespace hearth {

class ProtocolPacketHandler final : public framework::IPacketHandler {
 public:
  using NetMsgFunction = lua::Function<void(std::int32_t, const engine::Bytes&)>;
  static constexpr std::int32_t kId = 1;

  ProtocolPacketHandler();
  std::int32_t Id() const override { return kId; }
  // Throws std::invalid_argument for a packet that is not a ProtocolPacket.
  void Handle(framework::NetworkChannel* sender, framework::Packet& packet) override;

  NetMsgFunction NetMsg;
};

}  // namespace hearth

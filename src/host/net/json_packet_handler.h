#pragma once
// Delivers a JsonPacket's text to the script global "NetMsg"(json); looks the global up as
// ProtocolPacketHandler does. Scripts may register it; the frame path does not use it.
#include <cstdint>
#include <string>

#include "framework/net/i_packet_handler.h"
#include "lua/function.h"

namespace hearth {

class JsonPacketHandler final : public framework::IPacketHandler {
 public:
  using NetMsgFunction = lua::Function<void(const std::string&)>;
  static constexpr std::int32_t kId = 1;

  JsonPacketHandler();
  std::int32_t Id() const override { return kId; }
  // Throws std::invalid_argument for a packet that is not a JsonPacket.
  void Handle(framework::NetworkChannel* sender, framework::Packet& packet) override;

  NetMsgFunction NetMsg;
};

}  // namespace hearth

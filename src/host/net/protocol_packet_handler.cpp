/*
 * Looks up the script's NetMsg function and calls it with the code and body of each packet it is
 * handed.
 */
#include "host/net/protocol_packet_handler.h"

#include <stdexcept>

#include "host/luahost/script_contract.h"
#include "host/net/game_scripts.h"
#include "host/net/protocol_packet.h"
#include "lua/stack.h"

namespace hearth {

ProtocolPacketHandler::ProtocolPacketHandler()
    : NetMsg(ScriptContract::GetFunction<void(std::int32_t, const engine::Bytes&)>(
          GameScripts(), ScriptContract::kNetMsg)) {}

void ProtocolPacketHandler::Handle(framework::NetworkChannel*, framework::Packet& packet) {
  auto* protocol = dynamic_cast<ProtocolPacket*>(&packet);
  if (protocol == nullptr)
    throw std::invalid_argument("ProtocolPacketHandler: the packet is not a ProtocolPacket");
  // NetMsg may be defined after this handler is made. Once found it is not looked up again here,
  // so replacing the global later has no effect on this handler.
  if (!NetMsg) {
    NetMsg = ScriptContract::GetFunction<void(std::int32_t, const engine::Bytes&)>(
        GameScripts(), ScriptContract::kNetMsg);
    // Without a function the packet is dropped silently.
    if (!NetMsg) return;
  }
  CallNetMsg(NetMsg, protocol->Code, protocol->Data);
}

}  // namespace hearth

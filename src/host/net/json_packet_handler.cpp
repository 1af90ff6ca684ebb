/*
 * Passes the text of a JsonPacket to the script function held in NetMsg. The constructor tries the
 * lookup once and Handle repeats it while nothing is held, so the global may be defined after the
 * handler is made.
 */
#include "host/net/json_packet_handler.h"

#include <stdexcept>

#include "host/luahost/script_contract.h"
#include "host/net/game_scripts.h"
#include "host/net/json_packet.h"
#include "lua/stack.h"

namespace hearth {

JsonPacketHandler::JsonPacketHandler()
    : NetMsg(ScriptContract::GetFunction<void(const std::string&)>(GameScripts(),
                                                                   ScriptContract::kNetMsg)) {}

void JsonPacketHandler::Handle(framework::NetworkChannel*, framework::Packet& packet) {
  auto* json = dynamic_cast<JsonPacket*>(&packet);
  if (json == nullptr)
    throw std::invalid_argument("JsonPacketHandler: the packet is not a JsonPacket");
  if (!NetMsg) {
    NetMsg = ScriptContract::GetFunction<void(const std::string&)>(GameScripts(),
                                                                   ScriptContract::kNetMsg);
    // Still no function: this packet is dropped, and the next one tries again.
    if (!NetMsg) return;
  }
  CallNetMsg(NetMsg, json->JsonData);
}

}  // namespace hearth

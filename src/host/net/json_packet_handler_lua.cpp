/*
 * Registers JsonPacketHandler through the template it shares with the other NetMsg handler,
 * supplying just the name and the descriptions.
 */
#include "host/net/json_packet_handler.h"
#include "host/net/net_lua.h"
#include "host/net/net_msg_handler_lua.h"

namespace hearth {

void RegisterJsonPacketHandlerScript(lua::State& state, engine::Engine&) {
  RegisterNetMsgHandlerScript<JsonPacketHandler>(
      state, "JsonPacketHandler", "Delivers each JsonPacket to NetMsg(json)",
      "calls NetMsg(packet.JsonData); errors for another packet class");
}

}  // namespace hearth

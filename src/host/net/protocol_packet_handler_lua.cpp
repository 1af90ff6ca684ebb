/*
 * Registers the handler class through the RegisterNetMsgHandlerScript template, to which it
 * supplies the type, the script name and the descriptive texts.
 */
#include "host/net/net_lua.h"
#include "host/net/net_msg_handler_lua.h"
#include "host/net/protocol_packet_handler.h"

namespace hearth {

void RegisterProtocolPacketHandlerScript(lua::State& state, engine::Engine&) {
  RegisterNetMsgHandlerScript<ProtocolPacketHandler>(
      state, "ProtocolPacketHandler", "Delivers each ProtocolPacket to NetMsg(code, data)",
      "calls NetMsg(packet.Code, packet.Data); errors for another "
      "packet class");
}

}  // namespace hearth

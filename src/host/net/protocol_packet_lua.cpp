/*
 * Exposes received messages to Lua, with Code and Data as fields and Id through a getter alone.
 * Because Clear keeps both fields, a script that reuses a packet must assign both or it will see
 * old content.
 */
#include "host/net/net_lua.h"
#include "host/net/protocol_packet.h"
#include "lua/class.h"

namespace hearth {

void RegisterProtocolPacketScript(lua::State& state, engine::Engine&) {
  lua::Class<ProtocolPacket>(state, "ProtocolPacket", "A received game message: code and body")
      .Base<framework::Packet>()
      .Constructor<>("an empty packet (code 0, no data)")
      .Field("Code", &ProtocolPacket::Code, "the frame's second field")
      .Field("Data", &ProtocolPacket::Data, "the body bytes (a string, possibly empty)")
      .Property("Id", &ProtocolPacket::Id, "always 1")
      .Method("Clear", &ProtocolPacket::Clear,
              "does nothing: both fields are overwritten on reuse");
}

}  // namespace hearth

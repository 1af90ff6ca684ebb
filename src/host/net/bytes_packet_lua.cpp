/*
 * Describes BytesPacket to the Lua state so that scripts can build one themselves. The bytes are
 * taken as given, so length field and message id must already be in them.
 */
#include "host/net/bytes_packet.h"
#include "host/net/net_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterBytesPacketScript(lua::State& state, engine::Engine&) {
  lua::Class<BytesPacket>(state, "BytesPacket", "An outgoing game frame, length field included")
      .Base<framework::Packet>()
      .Constructor<>("an empty frame")
      .Constructor<engine::Bytes>({"bytes"}, "a packet of that complete frame")
      .Field("bytes", &BytesPacket::bytes, "the complete frame (a string)")
      .Property("Id", &BytesPacket::Id, "always 2")
      .Method("Clear", &BytesPacket::Clear, "does nothing");
}

}  // namespace hearth

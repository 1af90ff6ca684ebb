/*
 * Exposes the frame header to Lua beneath its IPacketHeader base, with PacketLength going through
 * the C++ getter and setter.
 */
#include "host/net/net_lua.h"
#include "host/net/packet_header.h"
#include "lua/class.h"

namespace hearth {

void RegisterPacketHeaderScript(lua::State& state, engine::Engine&) {
  // The length leaves out its own 4 bytes: a 10-byte body gives PacketLength 14 in an 18-byte
  // frame.
  lua::Class<PacketHeader>(state, "PacketHeader", "A game frame's header: the length field")
      .Base<framework::IPacketHeader>()
      .Constructor<>("a header with PacketLength 0")
      .Property("PacketLength", &PacketHeader::PacketLength, &PacketHeader::SetPacketLength,
                "the length field: bytes after the header (4 + body length)")
      .Method("Clear", &PacketHeader::Clear, "sets PacketLength to 0");
}

}  // namespace hearth

/*
 * Exposes the header interface to Lua without a constructor, so scripts read the length from
 * header objects they are given rather than from ones made here.
 */
#include "framework/net/i_packet_header.h"
#include "host/net/net_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterIPacketHeaderScript(lua::State& state, engine::Engine&) {
  using framework::IPacketHeader;
  lua::Class<IPacketHeader>(state, "IPacketHeader",
                            "What a channel helper reads from a frame header")
      .Property("PacketLength", &IPacketHeader::PacketLength,
                "the number of bytes that follow the header");
}

}  // namespace hearth

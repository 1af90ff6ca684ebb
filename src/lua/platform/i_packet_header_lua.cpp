/*
 * Gives Lua read access to the body length in a packet header. The value excludes the header
 * itself, so a whole frame is the helper's PacketHeaderLength plus this PacketLength.
 */
#include "framework/net/i_packet_header.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterIPacketHeader(lua::State& state, engine::Engine&) {
  using framework::IPacketHeader;
  lua::Class<IPacketHeader>(state, "IPacketHeader",
                            "What a channel helper reads from a frame header")
      .Property("PacketLength", &IPacketHeader::PacketLength,
                "the number of bytes that follow the header");
}

}  // namespace hearth::lua::platform

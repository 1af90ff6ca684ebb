/*
 * Exposes packet handlers to Lua: a script can read a handler's id and call Handle, which runs the
 * C++ handler directly, within the script's call. The sender is passed as a pointer and the packet
 * by reference, so the handler works on the script's packet, not on a copy.
 */
#include "framework/net/i_packet_handler.h"
#include "framework/net/network_channel.h"
#include "framework/net/packet.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterIPacketHandler(lua::State& state, engine::Engine&) {
  using framework::IPacketHandler;
  lua::Class<IPacketHandler>(state, "IPacketHandler",
                             "Receives the packets of one id on the main thread")
      .Property("Id", &IPacketHandler::Id, "the packet id this handler receives")
      .Method(
          "Handle",
          [](IPacketHandler& handler, framework::NetworkChannel* sender,
             framework::Packet& packet) { handler.Handle(sender, packet); },
          {"sender", "packet"}, "handles one packet as if the channel `sender` received it");
}

}  // namespace hearth::lua::platform

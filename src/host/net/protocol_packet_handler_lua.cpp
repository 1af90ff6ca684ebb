#include "framework/network_channel.h"
#include "host/net/net_lua.h"
#include "host/net/protocol_packet_handler.h"
#include "lua/class.h"

namespace hearth {

void RegisterProtocolPacketHandlerScript(lua::State& state, engine::Engine&) {
  using H = ProtocolPacketHandler;
  lua::Class<H>(state, "ProtocolPacketHandler",
                "Delivers each ProtocolPacket to NetMsg(code, data)")
      .Base<framework::IPacketHandler>()
      .Constructor<>("a handler holding the global NetMsg as it is now (or none)")
      .Property("Id", &H::Id, "always 1")
      .Property(
          "NetMsg", [](const H& h) { return h.NetMsg; },
          "the NetMsg function held, or nil (looked up again on each packet while nil)")
      .Method(
          "Handle",
          [](H& h, framework::NetworkChannel* sender, framework::Packet& packet) {
            h.Handle(sender, packet);
          },
          "Handle(sender, packet): calls NetMsg(packet.Code, packet.Data); errors for another "
          "packet class");
}

}  // namespace hearth

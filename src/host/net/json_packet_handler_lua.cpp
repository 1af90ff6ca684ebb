#include "framework/network_channel.h"
#include "host/net/json_packet_handler.h"
#include "host/net/net_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterJsonPacketHandlerScript(lua::State& state, engine::Engine&) {
  using H = JsonPacketHandler;
  lua::Class<H>(state, "JsonPacketHandler", "Delivers each JsonPacket to NetMsg(json)")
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
          "Handle(sender, packet): calls NetMsg(packet.JsonData); errors for another packet "
          "class");
}

}  // namespace hearth

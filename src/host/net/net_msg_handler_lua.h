#pragma once
// The script face the two NetMsg packet handlers share; only what they pass to NetMsg differs.
// `handle_description` describes Handle(sender, packet).
#include <string_view>

#include "framework/net/i_packet_handler.h"
#include "framework/net/network_channel.h"
#include "lua/class.h"

namespace hearth {

template <class Handler>
void RegisterNetMsgHandlerScript(lua::State& state, std::string_view name,
                                 std::string_view description,
                                 std::string_view handle_description) {
  lua::Class<Handler>(state, name, description)
      .template Base<framework::IPacketHandler>()
      .template Constructor<>("a handler holding the global NetMsg as it is now (or none)")
      .Property("Id", &Handler::Id, "always 1")
      .Property(
          "NetMsg", [](const Handler& h) { return h.NetMsg; },
          "the NetMsg function held, or nil (looked up again on each packet while nil)")
      .Method(
          "Handle",
          [](Handler& h, framework::NetworkChannel* sender, framework::Packet& packet) {
            h.Handle(sender, packet);
          },
          {"sender", "packet"}, handle_description);
}

}  // namespace hearth

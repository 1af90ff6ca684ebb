/*
 * Attaches SendMessage to the Lua class of NetworkChannel, so that scripts call it on a channel as
 * if it were a method. That class comes from the platform registration, which must run first.
 */
#include "framework/net/network_channel.h"
#include "host/net/net_lua.h"
#include "host/net/network_channel_extension.h"
#include "lua/class.h"

namespace hearth {

void RegisterNetworkChannelExtensionScript(lua::State& state, engine::Engine&) {
  lua::Class<NetworkChannelExtension>(state, "NetworkChannelExtension",
                                      "The send operation of network channels")
      .Extension<framework::NetworkChannel>(
          "SendMessage", &NetworkChannelExtension::SendMessage, {"channel", "msgId", "bytes"},
          "frames and sends; dropped silently when the channel is not connected");
}

}  // namespace hearth

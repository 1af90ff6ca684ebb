/*
 * Exposes a channel helper's header length and its two channel operations to Lua, bound directly
 * by member pointer. No constructor or table adapter is registered here, so through this binding
 * scripts work with helpers that C++ code hands them and cannot supply their own.
 */
#include "framework/net/i_network_channel_helper.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterINetworkChannelHelper(lua::State& state, engine::Engine&) {
  using framework::INetworkChannelHelper;
  lua::Class<INetworkChannelHelper>(state, "INetworkChannelHelper",
                                    "The frame layout a network channel is created with")
      .Property("PacketHeaderLength", &INetworkChannelHelper::PacketHeaderLength,
                "bytes of a frame header")
      .Method("PrepareForConnecting", &INetworkChannelHelper::PrepareForConnecting,
              "sets the channel's socket options before a connection attempt")
      .Method("SendHeartBeat", &INetworkChannelHelper::SendHeartBeat,
              "true when a heartbeat went out");
}

}  // namespace hearth::lua::platform

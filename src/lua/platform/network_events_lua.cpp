#include "framework/net/network_channel.h"
#include "framework/net/network_events.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterNetworkEventArgs(lua::State& state, engine::Engine&) {
  EventArgsClass<framework::NetworkConnectedEventArgs>(state, "NetworkConnectedEventArgs",
                                                       "A network channel has connected");
  EventArgsClass<framework::NetworkClosedEventArgs>(state, "NetworkClosedEventArgs",
                                                    "A connected network channel has closed");
  EventArgsClass<framework::NetworkMissHeartBeatEventArgs>(
      state, "NetworkMissHeartBeatEventArgs",
      "A heartbeat interval passed with nothing received since the last heartbeat");
  EventArgsClass<framework::NetworkErrorEventArgs>(
      state, "NetworkErrorEventArgs", "A network channel failed and stopped reading and writing");
  EventArgsClass<framework::NetworkCustomErrorEventArgs>(
      state, "NetworkCustomErrorEventArgs", "The channel helper reported an error of its own");
}

}  // namespace hearth::lua::platform

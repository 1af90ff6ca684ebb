/*
 * Describes the connected-channel event's arguments to Lua. Like its siblings it makes two
 * registrations for the same C++ type, one with FireableEventArgs and one as a script class, here
 * with the channel as its sole field.
 */
#include "framework/net/network_channel.h"
#include "framework/net/network_connected_event_args.h"
#include "host/app/event_args_lua.h"
#include "host/net/net_lua.h"
#include "lua/platform/fireable_event_args.h"

namespace hearth {

void RegisterNetworkConnectedEventArgsScript(lua::State& state, engine::Engine&) {
  using framework::NetworkConnectedEventArgs;
  lua::platform::FireableEventArgs::Allow<NetworkConnectedEventArgs>();
  EventArgsClass<NetworkConnectedEventArgs>(state, "NetworkConnectedEventArgs",
                                            "A network channel has connected")
      .Field("NetworkChannel", &NetworkConnectedEventArgs::Channel,
             "the channel the event is about");
}

}  // namespace hearth

/*
 * Makes the arguments of a closed-channel event available to Lua. The type is first entered in
 * FireableEventArgs, then described as a class whose single field leads a script from the event to
 * its channel.
 */
#include "framework/net/network_channel.h"
#include "framework/net/network_closed_event_args.h"
#include "host/app/event_args_lua.h"
#include "host/net/net_lua.h"
#include "lua/platform/fireable_event_args.h"

namespace hearth {

void RegisterNetworkClosedEventArgsScript(lua::State& state, engine::Engine&) {
  using framework::NetworkClosedEventArgs;
  lua::platform::FireableEventArgs::Allow<NetworkClosedEventArgs>();
  EventArgsClass<NetworkClosedEventArgs>(state, "NetworkClosedEventArgs",
                                         "A connected network channel has closed")
      .Field("NetworkChannel", &NetworkClosedEventArgs::Channel, "the channel the event is about");
}

}  // namespace hearth

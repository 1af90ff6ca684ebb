/*
 * Gives Lua the arguments of the event for errors that come from the channel helper rather than
 * the channel. Besides the channel, the class carries CustomErrorData, whose content is the
 * helper's own, so a script must know which helper is in use to read it.
 */
#include "framework/net/network_channel.h"
#include "framework/net/network_custom_error_event_args.h"
#include "host/app/event_args_lua.h"
#include "host/net/net_lua.h"
#include "lua/platform/fireable_event_args.h"

namespace hearth {

void RegisterNetworkCustomErrorEventArgsScript(lua::State& state, engine::Engine&) {
  using framework::NetworkCustomErrorEventArgs;
  lua::platform::FireableEventArgs::Allow<NetworkCustomErrorEventArgs>();
  EventArgsClass<NetworkCustomErrorEventArgs>(state, "NetworkCustomErrorEventArgs",
                                              "The channel helper reported an error of its own")
      .Field("NetworkChannel", &NetworkCustomErrorEventArgs::Channel,
             "the channel the event is about")
      .Field("CustomErrorData", &NetworkCustomErrorEventArgs::CustomErrorData,
             "what the helper reported");
}

}  // namespace hearth

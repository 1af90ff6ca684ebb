/*
 * Binds the channel failure event to Lua, entering its type in FireableEventArgs before describing
 * the class. A script gets the channel plus three views of the failure: the framework's code, the
 * system's socket error and a text. SocketErrorCode can be 0, so ErrorCode is the field to branch
 * on.
 */
#include "framework/net/network_channel.h"
#include "framework/net/network_error_event_args.h"
#include "host/app/event_args_lua.h"
#include "host/net/net_lua.h"
#include "lua/platform/fireable_event_args.h"

namespace hearth {

void RegisterNetworkErrorEventArgsScript(lua::State& state, engine::Engine&) {
  using framework::NetworkErrorEventArgs;
  lua::platform::FireableEventArgs::Allow<NetworkErrorEventArgs>();
  EventArgsClass<NetworkErrorEventArgs>(state, "NetworkErrorEventArgs",
                                        "A network channel failed and stopped reading and writing")
      .Field("NetworkChannel", &NetworkErrorEventArgs::Channel, "the channel the event is about")
      .Field("ErrorCode", &NetworkErrorEventArgs::ErrorCode, "a NetworkErrorCode")
      .Field("SocketErrorCode", &NetworkErrorEventArgs::SocketErrorCode,
             "the system error number, or 0")
      .Field("ErrorMessage", &NetworkErrorEventArgs::ErrorMessage, "what went wrong");
}

}  // namespace hearth

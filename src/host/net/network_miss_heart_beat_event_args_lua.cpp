/*
 * Hands the missed-heartbeat event to Lua, with the channel and the current run of misses.
 * MissCount covers consecutive misses and not a total for the connection, so a script can compare
 * it with a limit of its own without keeping a counter.
 */
#include "framework/net/network_channel.h"
#include "framework/net/network_miss_heart_beat_event_args.h"
#include "host/app/event_args_lua.h"
#include "host/net/net_lua.h"
#include "lua/platform/fireable_event_args.h"

namespace hearth {

void RegisterNetworkMissHeartBeatEventArgsScript(lua::State& state, engine::Engine&) {
  using framework::NetworkMissHeartBeatEventArgs;
  lua::platform::FireableEventArgs::Allow<NetworkMissHeartBeatEventArgs>();
  EventArgsClass<NetworkMissHeartBeatEventArgs>(
      state, "NetworkMissHeartBeatEventArgs",
      "A heartbeat interval passed with nothing received since the last heartbeat")
      .Field("NetworkChannel", &NetworkMissHeartBeatEventArgs::Channel,
             "the channel the event is about")
      .Field("MissCount", &NetworkMissHeartBeatEventArgs::MissCount,
             "heartbeats missed in a row (a received packet resets it)");
}

}  // namespace hearth

#include "host/net/net_lua.h"

#include "lua/state.h"

namespace hearth {

namespace {
using Registration = void (*)(lua::State&, engine::Engine&);

// Bases before the classes that derive from them; the channel before its extension.
constexpr Registration kRegistrations[] = {
    &RegisterPacketHeaderScript,          &RegisterProtocolPacketScript,
    &RegisterBytesPacketScript,           &RegisterJsonPacketScript,
    &RegisterProtocolPacketHandlerScript, &RegisterJsonPacketHandlerScript,
    &RegisterNetworkChannelHelperScript,  &RegisterNetworkChannelExtensionScript,
};
}  // namespace

void RegisterNetScriptApi(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kRegistrations) registration(state, engine);
}

}  // namespace hearth

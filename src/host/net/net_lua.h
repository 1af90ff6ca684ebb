#pragma once
// The network layer as the scripts see it: the framework's network manager, channels, packets and
// network events, and the game's frame layout (NetworkChannelHelper, packets, handlers,
// NetworkChannelExtension.SendMessage). Each class is registered by the function in the
// *_lua.cpp beside it (the framework's classes by the files named after them here, the network
// events by network_events_lua.cpp).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers every class below, bases first. Needs the platform classes (FrameworkComponent,
// GameEventArgs) registered before it.
void RegisterNetScriptApi(lua::State& state, engine::Engine& engine);

// The framework's network classes.
void RegisterNetworkTypesScript(lua::State& state, engine::Engine& engine);
void RegisterNetworkAddressScript(lua::State& state, engine::Engine& engine);
void RegisterPacketScript(lua::State& state, engine::Engine& engine);
void RegisterIPacketHeaderScript(lua::State& state, engine::Engine& engine);
void RegisterIPacketHandlerScript(lua::State& state, engine::Engine& engine);
void RegisterINetworkChannelHelperScript(lua::State& state, engine::Engine& engine);
void RegisterNetworkChannelScript(lua::State& state, engine::Engine& engine);
void RegisterNetworkComponentScript(lua::State& state, engine::Engine& engine);
// The network events (network_events_lua.cpp).
void RegisterNetworkEventArgsScript(lua::State& state, engine::Engine& engine);

// The game's frame layout.
void RegisterPacketHeaderScript(lua::State& state, engine::Engine& engine);
void RegisterProtocolPacketScript(lua::State& state, engine::Engine& engine);
void RegisterBytesPacketScript(lua::State& state, engine::Engine& engine);
void RegisterJsonPacketScript(lua::State& state, engine::Engine& engine);
void RegisterProtocolPacketHandlerScript(lua::State& state, engine::Engine& engine);
void RegisterJsonPacketHandlerScript(lua::State& state, engine::Engine& engine);
void RegisterNetworkChannelHelperScript(lua::State& state, engine::Engine& engine);
void RegisterNetworkChannelExtensionScript(lua::State& state, engine::Engine& engine);

}  // namespace hearth

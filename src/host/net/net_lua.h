#pragma once
// The game's network layer as the scripts see it: the game's frame layout
// (NetworkChannelHelper, packets, handlers, NetworkChannelExtension.SendMessage). Each class is
// registered by the function in the *_lua.cpp beside it; the framework's network manager,
// channels, packets and events are registered with the other framework classes (src/lua/platform).
#include "lua/fwd.h"

namespace hearth {

namespace engine {
class Engine;
}

// Registers every class below, bases first. Needs the platform classes (FrameworkComponent,
// GameEventArgs, the channel and packet interfaces) registered before it.
void RegisterNetScriptApi(lua::State& state, engine::Engine& engine);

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

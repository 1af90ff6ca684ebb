/*
 * Exposes JsonPacket to Lua as a Packet that scripts create empty and then fill through JsonData.
 * The Packet base has to be registered before this runs.
 */
#include "host/net/json_packet.h"
#include "host/net/net_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterJsonPacketScript(lua::State& state, engine::Engine&) {
  lua::Class<JsonPacket>(state, "JsonPacket", "A message as JSON text (not on the frame path)")
      .Base<framework::Packet>()
      .Constructor<>("a packet with empty JsonData")
      .Field("JsonData", &JsonPacket::JsonData, "the JSON text")
      .Property("Id", &JsonPacket::Id, "always 1")
      .Method("Clear", &JsonPacket::Clear, "sets JsonData to the empty string");
}

}  // namespace hearth

/*
 * Gives scripts the packet base class: Id is registered with a getter alone, Clear forwards to the
 * packet's own Clear, and the engine argument goes unused.
 */
#include "framework/net/packet.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterPacket(lua::State& state, engine::Engine&) {
  using framework::Packet;
  lua::Class<Packet>(state, "Packet", "Base of network packets; Id picks the packet handlers")
      .Property("Id", &Packet::Id, "the packet-type id handlers are registered for")
      .Method(
          "Clear", [](Packet& packet) { packet.Clear(); }, "resets the packet for reuse");
}

}  // namespace hearth::lua::platform

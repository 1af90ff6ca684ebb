/*
 * Exposes the SerialNumber component to scripts as a Behaviour with a single field, ID, bound
 * directly to the member so that scripts can set it.
 */
#include "engine/serial_number.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterSerialNumber(State& state, engine::Engine&) {
  using engine::SerialNumber;
  Class<SerialNumber>(state, "SerialNumber",
                      "A number a game puts on an object to tell instances apart")
      .Base<engine::Behaviour>()
      .Field("ID", &SerialNumber::ID, "the number (0 until a template or a script sets it)");
}

}  // namespace hearth::lua::platform

#include "framework/net/network_address.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterNetworkAddress(lua::State& state, engine::Engine&) {
  using framework::NetworkAddress;
  lua::Class<NetworkAddress>(state, "NetworkAddress", "The address family of a server address")
      .Static("LiteralFamily", &NetworkAddress::LiteralFamily, {"address"},
              "AddressFamily of a literal IPv4/IPv6 address, or Unknown")
      .Static("FamilyOf", &NetworkAddress::FamilyOf, {"address"},
              "AddressFamily; resolves a host name (blocks for the lookup)");
}

}  // namespace hearth::lua::platform

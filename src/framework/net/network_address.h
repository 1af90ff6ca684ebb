#pragma once
// Which address family an address belongs to, for connecting a channel: a literal IPv4 or IPv6
// address answers at once; a host name is resolved (a blocking lookup).
#include <string>

#include "framework/net/network_types.h"

namespace hearth::framework {

class NetworkAddress {
 public:
  // The family of a literal address, or Unknown when `address` is not one.
  static AddressFamily LiteralFamily(const std::string& address);
  // The family of a literal address, or of the first address a host name resolves to; Unknown
  // when it does not resolve. Blocks for the lookup: call it off the frame loop for names.
  static AddressFamily FamilyOf(const std::string& address);
};

}  // namespace hearth::framework

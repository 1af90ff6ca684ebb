#pragma once
// Turns a server address into the address to connect to and its family, answered as
// address "&&" family ("ipv4" or "ipv6"): a literal address answers itself; a host name is
// resolved (a blocking lookup) and answers its first address. Stateless.
#include <string>

namespace hearth {

class AddressFamilyProbe {
 public:
  static constexpr const char* kSeparator = "&&";
  static constexpr const char* kIpv4 = "ipv4";
  static constexpr const char* kIpv6 = "ipv6";

  AddressFamilyProbe() = delete;
  // The reply, or the empty text when `host` is empty or does not resolve.
  static std::string Probe(const std::string& host);
};

}  // namespace hearth

/*
 * Finds an address's family by parsing it as a literal first, and asks the system's resolver only
 * when that fails.
 */
#include "framework/net/network_address.h"

#include <netdb.h>
#include <sys/socket.h>

#include <asio/ip/address.hpp>

namespace hearth::framework {

AddressFamily NetworkAddress::LiteralFamily(const std::string& address) {
  asio::error_code error;
  const asio::ip::address parsed = asio::ip::make_address(address, error);
  if (error) return AddressFamily::Unknown;
  return parsed.is_v4() ? AddressFamily::InterNetwork : AddressFamily::InterNetworkV6;
}

AddressFamily NetworkAddress::FamilyOf(const std::string& address) {
  if (const AddressFamily literal = LiteralFamily(address); literal != AddressFamily::Unknown) {
    return literal;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // An empty address never reaches the resolver. A failed lookup returns without freeing, since
  // getaddrinfo hands over a list only on success.
  if (address.empty() || ::getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0) {
    return AddressFamily::Unknown;
  }
  // Only the first entry counts, so a host with both families gets the one listed first. The
  // family is copied out before the list is freed.
  const int family = found != nullptr ? found->ai_family : AF_UNSPEC;
  ::freeaddrinfo(found);
  if (family == AF_INET) return AddressFamily::InterNetwork;
  if (family == AF_INET6) return AddressFamily::InterNetworkV6;
  return AddressFamily::Unknown;
}

}  // namespace hearth::framework

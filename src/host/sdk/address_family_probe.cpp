#include "host/sdk/address_family_probe.h"

#include <netdb.h>
#include <sys/socket.h>

#include <asio/ip/address.hpp>
#include <memory>

#include "engine/replay/recording.h"

namespace hearth {

namespace {
std::string Reply(const asio::ip::address& address) {
  return address.to_string() + AddressFamilyProbe::kSeparator +
         (address.is_v4() ? AddressFamilyProbe::kIpv4 : AddressFamilyProbe::kIpv6);
}

// The first IPv4 or IPv6 address `host` resolves to, as the reply.
std::string Resolve(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) {
    return {};
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    char text[NI_MAXHOST];
    if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) ||
        ::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) !=
            0) {
      continue;
    }
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(text, error);
    if (!error) return Reply(address);
  }
  return {};
}
}  // namespace

std::string AddressFamilyProbe::Probe(const std::string& host) {
  if (host.empty()) return {};
  asio::error_code error;
  const asio::ip::address literal = asio::ip::make_address(host, error);
  if (!error) return Reply(literal);
  // The name service is outside data: recorded, and in a replay not asked.
  engine::Recording* recording = engine::Recording::Active();
  if (recording == nullptr) return Resolve(host);
  return recording->Reading("the address of " + host,
                            recording->replaying() ? std::string() : Resolve(host));
}

}  // namespace hearth

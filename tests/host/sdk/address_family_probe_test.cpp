// The address-family probe: literal addresses answer themselves, a host name answers the address
// it resolves to, and a name that does not resolve answers nothing.
#include "host/sdk/address_family_probe.h"

#include <gtest/gtest.h>

namespace hearth {
namespace {

TEST(AddressFamilyProbeTest, LiteralAddressesAnswerThemselvesWithTheirFamily) {
  const std::pair<const char*, const char*> cases[] = {
      {"10.0.0.1", "10.0.0.1&&ipv4"},
      {"127.0.0.1", "127.0.0.1&&ipv4"},
      {"::1", "::1&&ipv6"},
      {"2001:db8::7", "2001:db8::7&&ipv6"},
      {"2001:0db8:0000::0007", "2001:db8::7&&ipv6"},  // in its canonical form
      {"::ffff:10.0.0.1", "::ffff:10.0.0.1&&ipv6"},
  };
  for (const auto& [host, reply] : cases) EXPECT_EQ(AddressFamilyProbe::Probe(host), reply) << host;
}

TEST(AddressFamilyProbeTest, AHostNameAnswersTheAddressItResolvesTo) {
  const std::string reply = AddressFamilyProbe::Probe("localhost");
  EXPECT_TRUE(reply == "127.0.0.1&&ipv4" || reply == "::1&&ipv6") << reply;
}

TEST(AddressFamilyProbeTest, NamesThatDoNotResolveAnswerNothing) {
  for (const char* host : {"no-such-host.invalid", "", "10.0.0.300", "bad name"}) {
    EXPECT_EQ(AddressFamilyProbe::Probe(host), "") << host;
  }
}

}  // namespace
}  // namespace hearth

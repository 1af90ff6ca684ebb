// SendMessage puts the game's frame layout on the wire, byte for byte, and drops messages for a
// channel that is not connected; checked on what the dev game server received.
#include "host/net/network_channel_extension.h"

#include <gtest/gtest.h>

#include "net_test.h"

namespace hearth {
namespace {

class NetworkChannelExtensionTest : public testing::NetTest {
 protected:
  // What the server's first connection sent, once it has `expected_size` bytes (the server may
  // accept the connection after the client sees it connected).
  engine::Bytes WireOfFirstConnection(std::size_t expected_size) {
    RunUntil([&] {
      const auto received = server_->received();
      return !received.empty() && received[0].size() >= expected_size;
    });
    const auto received = server_->received();
    return received.empty() ? engine::Bytes{} : received[0];
  }
};

struct WireCase {
  const char* name;
  std::int32_t msg_id;
  engine::Bytes body;
  engine::Bytes wire;
};

TEST_F(NetworkChannelExtensionTest, FramesAreBigEndianLengthThenIdThenBody) {
  const WireCase cases[] = {
      {"id 258 with AA BB", 258, {0xAA, 0xBB}, {0, 0, 0, 6, 0, 0, 1, 2, 0xAA, 0xBB}},
      {"empty body", 7, {}, {0, 0, 0, 4, 0, 0, 0, 7}},
      {"id -1", -1, {0x01}, {0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {"most negative id", INT32_MIN, {}, {0, 0, 0, 4, 0x80, 0, 0, 0}},
      {"zero bytes in the body", 0x01020304, {0, 0}, {0, 0, 0, 6, 1, 2, 3, 4, 0, 0}},
  };
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NetworkChannelExtension::Frame(c.msg_id, c.body), c.wire);
    BootNet();
    StartServer();
    auto channel = MakeChannel("game");
    ASSERT_TRUE(Connect(*channel));
    NetworkChannelExtension::SendMessage(*channel, c.msg_id, c.body);
    EXPECT_EQ(WireOfFirstConnection(c.wire.size()), c.wire);
    TearDown();
  }
}

TEST_F(NetworkChannelExtensionTest, AMessageForAChannelThatIsNotConnectedIsDropped) {
  BootNet();
  StartServer();
  auto channel = MakeChannel("game");
  NetworkChannelExtension::SendMessage(*channel, 5, {0x55});
  EXPECT_EQ(channel->sent_packet_count(), 0u);
  ASSERT_TRUE(Connect(*channel));
  NetworkChannelExtension::SendMessage(*channel, 6, {});
  EXPECT_EQ(WireOfFirstConnection(8), (engine::Bytes{0, 0, 0, 4, 0, 0, 0, 6}));
  channel->Close();
  NetworkChannelExtension::SendMessage(*channel, 7, {});
  EXPECT_EQ(channel->sent_packet_count(), 1u);
}

}  // namespace
}  // namespace hearth

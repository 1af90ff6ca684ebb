// Heartbeats of a network channel against the dev game server: asked of the helper at the
// interval, counted as missed when nothing arrived since the previous one, reset by any packet.
// Game time moves only when a test says so, so the counts do not depend on the machine's speed.
#include <gtest/gtest.h>

#include "framework/net/network_test_world.h"

namespace hearth::framework::testing {
namespace {

class NetworkHeartBeatTest : public ::testing::Test {
 protected:
  // Runs frames of game time until the helper has been asked for `count` heartbeats in all.
  bool BeatUntil(NetworkWorld::Channel& c, int count) {
    return net_.RunUntil([&] { return c.helper->heart_beats >= count; });
  }
  std::vector<std::int32_t> MissCounts() {
    std::vector<std::int32_t> counts;
    for (const auto& e : net_.events()) {
      if (e.kind == EventRecord::MissHeartBeat) counts.push_back(e.miss_count);
    }
    return counts;
  }

  NetworkWorld net_;
};

TEST_F(NetworkHeartBeatTest, AnsweredHeartBeatsAreNeverMissed) {
  auto server = StartServer();
  auto c = net_.Create("game");
  c.channel->set_heart_beat_interval(0.3f);
  ASSERT_TRUE(c.channel->Connect("127.0.0.1", server->port()));
  ASSERT_TRUE(net_.RunUntilFrozen([&] { return c.channel->connected(); }));
  for (int beat = 1; beat <= 4; ++beat) {
    ASSERT_TRUE(BeatUntil(c, beat));
    // Time stands still until the answer is in, as on a quick link.
    ASSERT_TRUE(net_.RunUntilFrozen([&] {
      return server->stats().heart_beats >= static_cast<std::uint64_t>(beat) &&
             c.handler->packets.size() >= static_cast<std::size_t>(beat);
    }));
  }
  EXPECT_TRUE(MissCounts().empty());
  EXPECT_EQ(c.channel->miss_heart_beat_count(), 0);
}

TEST_F(NetworkHeartBeatTest, UnansweredHeartBeatsCountUpAndAPacketResetsTheCount) {
  tools::GameServerOptions options = EchoOptions();
  options.fault = tools::Fault::IgnoreHeartBeat;
  auto server = StartServer(options);
  auto c = net_.Create("game");
  c.channel->set_heart_beat_interval(0.3f);
  ASSERT_TRUE(c.channel->Connect("127.0.0.1", server->port()));
  ASSERT_TRUE(net_.RunUntilFrozen([&] { return c.channel->connected(); }));

  ASSERT_TRUE(BeatUntil(c, 3));  // the second and third find nothing received since the one before
  ASSERT_TRUE(net_.RunUntilFrozen([&] { return MissCounts().size() >= 2; }));
  EXPECT_EQ(MissCounts(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(c.channel->miss_heart_beat_count(), 2);
  EXPECT_TRUE(c.channel->connected()) << "closing on misses is the helper's decision";

  // Any packet from the server resets the count.
  TestPacket message;
  message.code = 77;
  ASSERT_TRUE(c.channel->Send(message));
  ASSERT_TRUE(net_.RunUntilFrozen([&] { return !c.handler->packets.empty(); }));
  EXPECT_EQ(c.channel->miss_heart_beat_count(), 0);
  ASSERT_TRUE(BeatUntil(c, 4));  // a packet came since the third: no miss
  ASSERT_TRUE(BeatUntil(c, 5));
  ASSERT_TRUE(net_.RunUntilFrozen([&] { return MissCounts().size() >= 3; }));
  EXPECT_EQ(MissCounts(), (std::vector<std::int32_t>{1, 2, 1}));
  EXPECT_EQ(c.helper->heart_beats, 5);
}

TEST_F(NetworkHeartBeatTest, NoHeartBeatsWithoutAnIntervalOrAConnection) {
  auto server = StartServer();
  auto c = net_.Create("game");
  c.channel->set_heart_beat_interval(0.1f);
  net_.world().RunFrames(5);
  EXPECT_EQ(c.helper->heart_beats, 0) << "not connected";
  c.channel->set_heart_beat_interval(-1);
  EXPECT_EQ(c.channel->heart_beat_interval(), 0);
  ASSERT_TRUE(c.channel->Connect("127.0.0.1", server->port()));
  ASSERT_TRUE(net_.RunUntil([&] { return c.channel->connected(); }));
  net_.world().RunFrames(20);
  EXPECT_EQ(c.helper->heart_beats, 0);
}

}  // namespace
}  // namespace hearth::framework::testing

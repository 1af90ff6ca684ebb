// NetworkChannelHelper: the frame layout's decoding and encoding, the heartbeat global, the
// reference pool, and the rules that close its channel (a network error on it, a second missed
// heartbeat) but never another helper's channel. Against the dev game server through the real
// start scene.
#include <gtest/gtest.h>

#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/net/network_events.h"
#include "host/net/bytes_packet.h"
#include "host/net/json_packet.h"
#include "host/net/network_channel_extension.h"
#include "host/net/packet_header.h"
#include "host/net/protocol_packet.h"
#include "net_test.h"

namespace hearth {
namespace {

using framework::ByteStream;
using framework::ReferencePool;

// Tests the helper at two levels: decoding and encoding run on plain byte strings with a bare
// helper, while the channel rules run in the booted start scene against a loopback server. Live
// tests boot first, start the server, define NetMsg, then create and connect the channel, since
// the handler made with the channel keeps the NetMsg it finds. Replies travel from the server
// through the helper's header and body decoding to that Lua global, and the tests wait for them in
// the table `got`. Network events are fired by hand, so no test has to wait for a real timeout or
// a broken socket.
class NetworkChannelHelperTest : public testing::NetTest {
 protected:
  // The custom value starts as 5 so that the check proves the call empties it; an any that was
  // empty from the start would pass even if it were never touched.
  static std::int32_t HeaderOf(const engine::Bytes& bytes) {
    NetworkChannelHelper helper;
    ByteStream source(bytes);
    std::any custom = 5;
    auto header = helper.DeserializePacketHeader(source, custom);
    EXPECT_FALSE(custom.has_value());
    return header->PacketLength();
  }
  // The header is filled by hand with the body's size, so a body can be decoded without a length
  // prefix in front of it. The result is null for a body under four bytes, so callers check before
  // they dereference.
  static std::unique_ptr<framework::Packet> PacketOf(const engine::Bytes& body) {
    NetworkChannelHelper helper;
    PacketHeader header;
    header.SetPacketLength(static_cast<std::int32_t>(body.size()));
    ByteStream source(body);
    std::any custom = 5;
    auto packet = helper.DeserializePacket(header, source, custom);
    EXPECT_FALSE(custom.has_value());
    return packet;
  }
  // The arguments come from the pool and are moved into Fire, so they must not be used afterwards.
  // The frame that follows gives the event component its turn to deliver, which lets callers check
  // the channels as soon as this returns.
  template <class Args, class... A>
  void FireNetworkEvent(A&&... fill) {
    auto args = ReferencePool::Acquire<Args>();
    args->Fill(std::forward<A>(fill)...);
    ClientApp::Component<framework::EventComponent>()->Fire(nullptr, std::move(args));
    engine_->RunFrame();
  }
  // Defines NetMsg to collect "code:data" texts in the Lua table `got`.
  void CollectNetMsg() {
    // Lua's `..` turns the code into decimal text, so code 7 with no data is recorded as "7:".
    // Call this before creating the channel, or an earlier NetMsg may already be held by its
    // handler.
    Exec("got = {}; function NetMsg(code, data) got[#got + 1] = code .. ':' .. data end");
  }
};

// Four bytes are read with the highest first: 0, 0, 1, 2 is 1 * 256 + 2 = 258, and FF FF FF FE is
// -2 in two's complement. Decoding hands out negative lengths as they are; the range check happens
// later, in the channel.
TEST_F(NetworkChannelHelperTest, HeadersAreBigEndianSignedLengths) {
  EXPECT_EQ(HeaderOf({0, 0, 0, 4}), 4);
  EXPECT_EQ(HeaderOf({0, 0, 1, 2}), 258);
  EXPECT_EQ(HeaderOf({0xFF, 0xFF, 0xFF, 0xFE}), -2);
  EXPECT_EQ(HeaderOf({0x7F, 0xFF, 0xFF, 0xFF}), INT32_MAX);
  NetworkChannelHelper helper;
  EXPECT_EQ(helper.PacketHeaderLength(), 4);
  // One byte short of a header: the helper throws instead of returning a partly read length.
  const engine::Bytes three = {0, 0, 4};
  ByteStream source(three);
  std::any custom;
  EXPECT_THROW(helper.DeserializePacketHeader(source, custom), std::invalid_argument);
}

// The first four bytes are the code and whatever follows is the data, so four bytes make the
// smallest valid body.
TEST_F(NetworkChannelHelperTest, BodiesBecomeProtocolPacketsOfCodeAndData) {
  auto empty = PacketOf({0, 0, 0, 7});
  ASSERT_NE(empty, nullptr);
  auto& seven = dynamic_cast<ProtocolPacket&>(*empty);
  // The packet's Id stays 1 although the message's code is 7: Id matches the packet to its
  // handler, while Code carries the game's message number.
  EXPECT_EQ(seven.Id(), 1);
  EXPECT_EQ(seven.Code, 7);
  EXPECT_TRUE(seven.Data.empty());

  // The code is signed, so four FF bytes give -1, and the zero inside the data does not end it.
  auto full = PacketOf({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 2});
  auto& minus_one = dynamic_cast<ProtocolPacket&>(*full);
  EXPECT_EQ(minus_one.Code, -1);
  EXPECT_EQ(minus_one.Data, (engine::Bytes{1, 0, 2}));

  EXPECT_EQ(PacketOf({0xAA, 0xBB}), nullptr) << "a body shorter than the code is no packet";
  EXPECT_EQ(PacketOf({}), nullptr);
}

TEST_F(NetworkChannelHelperTest, OnlyBytesPacketsSerializeAndTheyGoOutUnchanged) {
  NetworkChannelHelper helper;
  // The frame is 10 bytes: a length of 4 + 2 = 6, the id 258 as 0, 0, 1, 2, then the two body
  // bytes.
  BytesPacket packet(NetworkChannelExtension::Frame(258, {0xAA, 0xBB}));
  EXPECT_EQ(packet.Id(), 2);
  // The 9 already in the buffer must survive, because this form of Serialize appends: 1 + 10 = 11
  // bytes.
  engine::Bytes destination = {9};
  EXPECT_TRUE(helper.Serialize(packet, destination));
  EXPECT_EQ(destination, (engine::Bytes{9, 0, 0, 0, 6, 0, 0, 1, 2, 0xAA, 0xBB}));
  EXPECT_EQ(helper.Serialize(packet), packet.bytes);
  // A refused packet must leave the buffer as it was, which the final size of 11 confirms after
  // the throw.
  ProtocolPacket other;
  EXPECT_THROW(helper.Serialize(other, destination), std::invalid_argument);
  EXPECT_THROW(helper.Serialize(other), std::invalid_argument);
  EXPECT_EQ(destination.size(), 11u);
}

// Follows one helper from unattached to attached and back. Creating the channel sets the helper's
// channel, registers the handler and subscribes to the network events; destroying it has to undo
// the subscriptions, or later events would reach a helper without a channel.
TEST_F(NetworkChannelHelperTest, ServesTheChannelItIsCreatedWith) {
  BootNet();
  auto helper = std::make_shared<NetworkChannelHelper>();
  EXPECT_EQ(helper->m_NetworkChannel(), nullptr);
  auto channel = ClientApp::Component<framework::NetworkComponent>()->CreateNetworkChannel(
      "game", framework::ServiceType::Tcp, helper);
  EXPECT_EQ(helper->m_NetworkChannel(), channel);
  EXPECT_EQ(channel->handler_count(), 1u) << "a ProtocolPacketHandler";
  EXPECT_EQ(ClientApp::Component<framework::EventComponent>()->Count(
                framework::NetworkErrorEventArgs::EventId()),
            1u);
  // Called directly, so the limits can be checked without a server or a connection.
  helper->PrepareForConnecting();
  EXPECT_EQ(channel->limits().receive_buffer_size, 65536);
  EXPECT_EQ(channel->limits().send_buffer_size, 65536);
  EXPECT_EQ(channel->limits().min_packet_length, 4) << "a frame holds at least its code";
  // Preparing only ever raises the minimum to 4: 100 stays 100, while a 0 would become 4.
  channel->limits().min_packet_length = 100;
  helper->PrepareForConnecting();
  EXPECT_EQ(channel->limits().min_packet_length, 100) << "a stricter minimum stands";
  ClientApp::Component<framework::NetworkComponent>()->DestroyNetworkChannel("game");
  EXPECT_EQ(helper->m_NetworkChannel(), nullptr);
  EXPECT_EQ(ClientApp::Component<framework::EventComponent>()->Count(
                framework::NetworkErrorEventArgs::EventId()),
            0u);
  EXPECT_EQ(ClientApp::Component<framework::EventComponent>()->Count(
                framework::NetworkMissHeartBeatEventArgs::EventId()),
            0u);
}

TEST_F(NetworkChannelHelperTest, SendHeartBeatCallsTheGlobalAndAlwaysReportsSent) {
  BootNet();
  NetworkChannelHelper helper;
  EXPECT_TRUE(helper.SendHeartBeat()) << "without the global";
  // select('#', ...) counts nil arguments too, so a result of 0 proves that nothing at all is
  // passed.
  Exec("beats = 0; function SendHeartBeat(...) beats = beats + 1; args = select('#', ...) end");
  EXPECT_TRUE(helper.SendHeartBeat());
  EXPECT_EQ(Eval<int>("return beats"), 1);
  EXPECT_EQ(Eval<int>("return args"), 0);
}

TEST_F(NetworkChannelHelperTest, ReceivedFramesReachNetMsgAndShortLengthsAreFramingErrors) {
  BootNet();
  StartServer();
  CollectNetMsg();
  auto channel = MakeChannel("game");
  ASSERT_TRUE(Connect(*channel));
  // The server sends the body of a raw message back without framing it, so the test writes the
  // reply's length itself. Here the length is 4, just enough for the code 7.
  NetworkChannelExtension::SendMessage(*channel, kRawId, {0, 0, 0, 4, 0, 0, 0, 7});
  ASSERT_TRUE(RunUntilLua("#got == 1"));
  EXPECT_EQ(Eval<std::string>("return got[1]"), "7:");

  // A length of 2 cannot hold the code: the channel fails at the header, even when the scripts
  // lowered the minimum, and the frame behind it is never read.
  channel->Close();
  // Lowered while the channel is closed; connecting prepares the limits again, so the logged range
  // still starts at 4.
  channel->limits().min_packet_length = 0;
  ASSERT_TRUE(Connect(*channel));
  NetworkChannelExtension::SendMessage(*channel, kRawId,
                                       {0, 0, 0, 2, 0xAA, 0xBB, 0, 0, 0, 5, 0, 0, 0, 9, 0x41});
  ASSERT_TRUE(RunUntil([&] { return !channel->connected(); }));
  // One more frame lets anything already received reach NetMsg before the count. Had the second
  // frame been read, `got` would also hold "9:A".
  engine_->RunFrame();
  EXPECT_EQ(Eval<int>("return #got"), 1);
  EXPECT_TRUE(Logged("packet length 2 is out of range [4, 16777216]"));
}

TEST_F(NetworkChannelHelperTest, HeadersAndPacketsReturnToTheReferencePool) {
  BootNet();
  StartServer();
  CollectNetMsg();
  auto channel = MakeChannel("game");
  ASSERT_TRUE(Connect(*channel));
  // The pool's counters keep running from one use to the next, so only differences from these
  // snapshots are compared.
  const auto headers = ReferencePool::StatsOf<PacketHeader>();
  const auto packets = ReferencePool::StatsOf<ProtocolPacket>();
  constexpr int kRounds = 100;
  constexpr int kPerRound = 10;
  for (int round = 1; round <= kRounds; ++round) {
    for (int i = 0; i < kPerRound; ++i) NetworkChannelExtension::SendMessage(*channel, 50, {1, 2});
    // Waiting for all ten replies before the next round limits how many objects are in use at
    // once. Without it, the bounds on newly created objects below would not hold.
    ASSERT_TRUE(RunUntilLua("#got == " + std::to_string(round * kPerRound)));
  }
  const auto headers_after = ReferencePool::StatsOf<PacketHeader>();
  const auto packets_after = ReferencePool::StatsOf<ProtocolPacket>();
  EXPECT_EQ(headers_after.acquired - headers.acquired, std::size_t{kRounds * kPerRound});
  EXPECT_EQ(packets_after.released - packets.released, std::size_t{kRounds * kPerRound});
  // Reused, not made anew: headers (made and released on the channel's thread) at most what one
  // frame held at once; packets (released on the main thread) that plus what the main thread
  // keeps before handing them back.
  EXPECT_LE(headers_after.created - headers.created, std::size_t{kPerRound});
  EXPECT_LE(packets_after.created - packets.created,
            kPerRound + ReferencePool::kThreadCacheObjects);
}

// Each helper hears the events of both channels and must compare the channel before acting. The
// limit is on the reported count alone: 5 closes `other` at once, with no earlier event for it.
TEST_F(NetworkChannelHelperTest, MissedHeartBeatsCloseItsChannelFromACountOfTwo) {
  BootNet();
  StartServer();
  auto mine = MakeChannel("mine");
  auto other = MakeChannel("other");
  ASSERT_TRUE(Connect(*mine));
  ASSERT_TRUE(Connect(*other));
  FireNetworkEvent<framework::NetworkMissHeartBeatEventArgs>(mine, 1);
  EXPECT_TRUE(mine->connected()) << "one miss is tolerated";
  FireNetworkEvent<framework::NetworkMissHeartBeatEventArgs>(other, 5);
  EXPECT_TRUE(mine->connected());
  EXPECT_FALSE(other->connected());
  FireNetworkEvent<framework::NetworkMissHeartBeatEventArgs>(mine, 2);
  EXPECT_FALSE(mine->connected());
}

TEST_F(NetworkChannelHelperTest, ANetworkErrorClosesOnlyTheChannelItIsAbout) {
  BootNet();
  StartServer();
  auto mine = MakeChannel("mine");
  auto other = MakeChannel("other");
  ASSERT_TRUE(Connect(*mine));
  ASSERT_TRUE(Connect(*other));
  // The socket itself is healthy, so it is the helper's reaction to the event that closes the
  // channel.
  FireNetworkEvent<framework::NetworkErrorEventArgs>(other, framework::NetworkErrorCode::SendError,
                                                     32, std::string("broken pipe"));
  EXPECT_TRUE(mine->connected());
  EXPECT_FALSE(other->connected());
  FireNetworkEvent<framework::NetworkErrorEventArgs>(
      mine, framework::NetworkErrorCode::ReceiveError, 0, std::string("reset"));
  EXPECT_FALSE(mine->connected());
}

TEST_F(NetworkChannelHelperTest, AHostileServerOnAnotherChannelLeavesOursTalking) {
  tools::GameServerOptions options = ServerOptions();
  options.fault = tools::Fault::HugeLength;
  // Only id 666 triggers the fault, so the same server still answers `mine` normally.
  options.fault_on = 666;
  BootNet();
  StartServer(options);
  CollectNetMsg();
  auto mine = MakeChannel("mine");
  auto other = MakeChannel("other");
  ASSERT_TRUE(Connect(*mine));
  ASSERT_TRUE(Connect(*other));
  NetworkChannelExtension::SendMessage(*other, 666, {});
  ASSERT_TRUE(RunUntil([&] { return !other->connected(); }));
  NetworkChannelExtension::SendMessage(*mine, 8, engine::ToBytes("still here"));
  ASSERT_TRUE(RunUntilLua("#got == 1"));
  EXPECT_EQ(Eval<std::string>("return got[1]"), "8:still here");
  EXPECT_TRUE(mine->connected());
  EXPECT_TRUE(Logged("network channel 'other': network error FramingError"));
}

// The game's own scripts failing inside the network layer are the game's errors: each logged once
// as "global <name>" with its traceback; the heartbeat still counts as sent and the packets after
// a failing NetMsg still arrive.
TEST_F(NetworkChannelHelperTest, FailingNetMsgAndSendHeartBeatAreReportedAsTheGamesErrors) {
  BootNet();
  Exec("function SendHeartBeat() error('beat broke') end");
  NetworkChannelHelper helper;
  EXPECT_TRUE(helper.SendHeartBeat());
  StartServer();
  Exec(R"(got = {}
    function NetMsg(code, data)
      if code == 7 then error('handler broke') end
      got[#got + 1] = code
    end)");
  auto channel = MakeChannel("game");
  ASSERT_TRUE(Connect(*channel));
  NetworkChannelExtension::SendMessage(*channel, kRawId, {0, 0, 0, 4, 0, 0, 0, 7});
  // Queued right behind the failing message. Frames are handled in order, so once 8 is recorded
  // the error for 7 has already been raised.
  NetworkChannelExtension::SendMessage(*channel, kRawId, {0, 0, 0, 4, 0, 0, 0, 8});
  ASSERT_TRUE(RunUntilLua("#got == 1"));
  EXPECT_EQ(Eval<int>("return got[1]"), 8);
  for (const char* fragment : {"global SendHeartBeat: ", "global NetMsg: "}) {
    // Exactly one is expected: zero would mean a swallowed error, two that another layer reported
    // it again.
    int reported = 0;
    for (const auto& line : log_) {
      if (line.type == engine::LogType::Exception &&
          line.message.find(fragment) != std::string::npos) {
        ++reported;
        EXPECT_NE(line.stack_trace.find("stack traceback"), std::string::npos) << fragment;
      }
    }
    EXPECT_EQ(reported, 1) << fragment << "\n" << LogText();
  }
  EXPECT_FALSE(Logged("packet handler failed")) << "not the network layer's own failure";
}

}  // namespace
}  // namespace hearth

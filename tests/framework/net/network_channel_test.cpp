// Network channels against the real dev game server on loopback: connecting and closing, in-order
// delivery on the main thread, the framing limits a hostile peer runs into, the frame deadline,
// byte-at-a-time streams, backpressure and the send-queue limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <thread>

#include "framework/net/network_address.h"
#include "framework/net/network_test_world.h"

namespace hearth::framework::testing {
namespace {

using tools::Fault;

// Each test starts a server with the behaviour it needs, creates a channel in net_, and then runs
// frames until packets or events arrive. Packets are read from the channel's recording handler,
// connection events from net_.
class NetworkChannelTest : public ::testing::Test {
 protected:
  // Sends one message through the helper's layout.
  static bool SendMessage(NetworkWorld::Channel& c, std::int32_t code, engine::Bytes body = {}) {
    // Goes through the channel's normal Send, so the result also tells whether the channel took
    // the packet: it is false before connecting and when the send queue is full.
    TestPacket packet;
    packet.code = code;
    packet.body = std::move(body);
    return c.channel->Send(packet);
  }
  // The server answers with exactly these bytes.
  static bool SendRaw(NetworkWorld::Channel& c, const engine::Bytes& bytes) {
    // The bytes travel as the body of a message with code 999. They may hold several frames, a bad
    // length or a lone header, which lets a test choose what the channel has to parse.
    return SendMessage(c, 999, bytes);
  }
  // Returns once at least this many packets have arrived. A test that forbids extra packets has to
  // check the size itself.
  bool WaitForPackets(NetworkWorld::Channel& c, std::size_t count) {
    return net_.RunUntil([&] { return c.handler->packets.size() >= count; });
  }
  // Waits for the state and the event together. HasEvent is not tied to this channel, so a test
  // that closes several channels has to clear the events in between.
  bool WaitForClose(NetworkWorld::Channel& c) {
    return net_.RunUntil(
        [&] { return !c.channel->connected() && net_.HasEvent(EventRecord::Closed); });
  }

  // Servers are locals of the test bodies, so they are destroyed before this member, in many tests
  // while a channel is still connected to them.
  NetworkWorld net_;
};

TEST_F(NetworkChannelTest, ConnectsEchoesWithTheCodeMappingAndCloses) {
  tools::GameServerOptions options = EchoOptions();
  // The reply to 258 comes back as 259, so it cannot be mistaken for a plain echo; 7 has no
  // mapping and returns unchanged.
  options.code_map[258] = 259;
  auto server = StartServer(options);
  auto c = net_.Create("game");
  EXPECT_EQ(c.helper->initialized, 1);
  EXPECT_FALSE(SendMessage(c, 258)) << "nothing is sent before the channel connects";

  ASSERT_TRUE(net_.Connect(c, server->port()));
  EXPECT_EQ(c.helper->prepared, 1);
  EXPECT_EQ(c.channel->address_family(), AddressFamily::InterNetwork);
  ASSERT_TRUE(net_.RunUntil([&] { return net_.HasEvent(EventRecord::Connected); }));
  EXPECT_EQ(net_.First(EventRecord::Connected)->channel, c.channel.get());

  // A frame is a 4-byte length, a 4-byte code and the body. "ping" makes 12 bytes and the empty
  // message 8, so 20 bytes go out and 20 come back.
  ASSERT_TRUE(SendMessage(c, 258, Text("ping")));
  ASSERT_TRUE(SendMessage(c, 7));
  ASSERT_TRUE(WaitForPackets(c, 2));
  EXPECT_EQ(c.handler->packets[0].code, 259);
  EXPECT_EQ(c.handler->packets[0].body, Text("ping"));
  EXPECT_EQ(c.handler->packets[1].code, 7);
  EXPECT_TRUE(c.handler->packets[1].body.empty());
  // Every packet is kept, in order, with its packet class id (the test packet's is 1) and its
  // frame size (length and code fields, then the body).
  std::vector<NetworkChannel::PacketTraffic> traffic;
  // Starting from serial 0 returns the whole record here: two sends and two receives.
  c.channel->ForEachRecentPacket(0, [&](const auto& p) { traffic.push_back(p); });
  ASSERT_EQ(traffic.size(), 4u);
  const auto count = [&](bool sent, std::uint32_t bytes) {
    return std::count_if(traffic.begin(), traffic.end(), [&](const auto& p) {
      return p.sent == sent && p.bytes == bytes && p.id == 1;
    });
  };
  // Both messages were sent before a frame ran, so the sends come first in the record.
  EXPECT_TRUE(traffic[0].sent && traffic[1].sent);
  EXPECT_EQ(traffic[0].bytes, 12u);
  EXPECT_EQ(count(true, 8), 1);
  EXPECT_EQ(count(false, 12), 1);
  EXPECT_EQ(count(false, 8), 1);
  EXPECT_EQ(traffic.back().serial, c.channel->last_packet_serial());
  EXPECT_EQ(c.channel->sent_byte_count(), 20u);
  EXPECT_EQ(c.channel->received_byte_count(), 20u);

  c.channel->Close();
  // The channel counts as disconnected as soon as Close returns, while the Closed event may need
  // further frames to reach the listeners.
  EXPECT_FALSE(c.channel->connected());
  ASSERT_TRUE(net_.RunUntil([&] { return net_.HasEvent(EventRecord::Closed); }));
  EXPECT_EQ(net_.Count(EventRecord::Error), 0);
  // A closed channel can connect again.
  ASSERT_TRUE(net_.Connect(c, server->port()));
  // The helper prepares once per connection, so the second Connect raises the count to 2.
  EXPECT_EQ(c.helper->prepared, 2);
}

TEST_F(NetworkChannelTest, TenThousandMessagesArriveInOrderWithNothingLost) {
  auto server = StartServer();
  auto c = net_.Create("game");
  ASSERT_TRUE(net_.Connect(c, server->port()));
  constexpr int kMessages = 10000;
  std::size_t frames_seen = 0;
  for (int i = 0; i < kMessages; ++i) {
    engine::Bytes body;
    PutInt(body, i);
    // The first 4 bytes hold the message's index and the rest is filler that varies the size from
    // 4 to 100 bytes. Message 100 has 100 % 97 = 3 filler bytes and a body of 7.
    body.resize(4 + static_cast<std::size_t>(i % 97), static_cast<std::uint8_t>(i));
    ASSERT_TRUE(SendMessage(c, 1000 + i % 50, body)) << i;
    // Deliveries happen while we keep sending, as in a game.
    if (i % 500 == 0) net_.engine().RunFrame();
  }
  ASSERT_TRUE(net_.RunUntil([&] {
    frames_seen++;
    return c.handler->packets.size() >= kMessages;
  }));
  // The wait ends at kMessages or more, so this check rules out duplicates. The loop below then
  // rules out reordering and damaged bodies.
  ASSERT_EQ(c.handler->packets.size(), static_cast<std::size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) {
    const Received& r = c.handler->packets[static_cast<std::size_t>(i)];
    ASSERT_EQ(r.code, 1000 + i % 50) << i;
    ASSERT_EQ(r.body.size(), 4 + static_cast<std::size_t>(i % 97)) << i;
    ASSERT_EQ(GetInt(r.body), i);
  }
  EXPECT_EQ(c.channel->received_packet_count(), static_cast<std::uint64_t>(kMessages));
  EXPECT_EQ(server->stats().messages, static_cast<std::uint64_t>(kMessages));
  // The byte totals count every frame; the record keeps only the newest packets.
  std::uint64_t frame_bytes = 0;
  // Eight header bytes, the 4-byte index and the filler: message 100 adds 8 + 4 + 3 = 15. The
  // server echoes the same sizes, so one sum serves both directions.
  for (int i = 0; i < kMessages; ++i) frame_bytes += 8 + 4 + static_cast<std::uint64_t>(i % 97);
  EXPECT_EQ(c.channel->received_byte_count(), frame_bytes);
  EXPECT_EQ(c.channel->sent_byte_count(), frame_bytes);
  std::size_t kept = 0;
  std::uint64_t newest = 0;
  c.channel->ForEachRecentPacket(0, [&](const auto& p) {
    ++kept;
    newest = p.serial;
  });
  // The record is full after this many messages, so its size is the fixed capacity.
  EXPECT_EQ(kept, NetworkChannel::kRecentPackets);
  // Sent and received packets share one serial counter, so 10000 messages and their echoes end at
  // serial 20000.
  EXPECT_EQ(newest, 2u * kMessages);
}

// One bad length field with the limits it is tested under. The expected text is the length in
// decimal, as a signed number.
struct HostileFrame {
  const char* name;
  engine::Bytes bytes;
  std::int32_t max_packet_length;
  const char* length;  // as the error must name it
  std::int32_t min_packet_length = 0;
};

TEST_F(NetworkChannelTest, AnOutOfRangeLengthFieldClosesTheChannelWithAFramingError) {
  // The length is a signed 32-bit number, high byte first. 0xFFFFFFF6 is -10, 0x01000001 is
  // 16777217, one above 16 MiB, and 0x00000401 is 1025, one above 1024. In the last case -10 lies
  // inside the range -100 to 1024 and must still be refused, since no body can have a negative
  // size.
  const HostileFrame cases[] = {
      {"negative", {0xFF, 0xFF, 0xFF, 0xF6, 0, 0, 0, 1}, 16 * 1024 * 1024, "-10"},
      {"most negative", {0x80, 0, 0, 0}, 16 * 1024 * 1024, "-2147483648"},
      {"above the default maximum", {0x01, 0, 0, 0x01, 0, 0, 0, 1}, 16 * 1024 * 1024, "16777217"},
      {"above a lowered maximum", {0, 0, 0x04, 0x01, 0, 0, 0, 1}, 1024, "1025"},
      {"negative under a negative minimum",
       {0xFF, 0xFF, 0xFF, 0xF6, 0, 0, 0, 1},
       1024,
       "-10",
       -100},
  };
  auto server = StartServer();
  for (const HostileFrame& hostile : cases) {
    SCOPED_TRACE(hostile.name);
    // First returns the earliest match, so without this a later case would be checked against the
    // error of the one before it.
    net_.events().clear();
    auto c = net_.Create(hostile.name);
    // The limits are set before connecting, so they apply from the first byte read.
    c.channel->limits().max_packet_length = hostile.max_packet_length;
    c.channel->limits().min_packet_length = hostile.min_packet_length;
    ASSERT_TRUE(net_.Connect(c, server->port()));
    // A good frame first, then the hostile one, then one that must never be read.
    engine::Bytes stream = Frame(5, Text("ok"));
    stream.insert(stream.end(), hostile.bytes.begin(), hostile.bytes.end());
    const engine::Bytes after = Frame(6, {});
    stream.insert(stream.end(), after.begin(), after.end());
    ASSERT_TRUE(SendRaw(c, stream));
    ASSERT_TRUE(WaitForClose(c));
    // The good frame ahead of the bad one must still be delivered, and frame 6 behind it must not
    // be: once a length is wrong, the start of the next frame is unknown.
    ASSERT_EQ(c.handler->packets.size(), 1u) << "no resync after a framing error";
    EXPECT_EQ(c.handler->packets[0].code, 5);
    const EventRecord* error = net_.First(EventRecord::Error);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->error_code, NetworkErrorCode::FramingError);
    EXPECT_NE(
        error->message.find(std::string("packet length ") + hostile.length + " is out of range"),
        std::string::npos)
        << error->message;
    net_.network().DestroyNetworkChannel(hostile.name);
  }
}

TEST_F(NetworkChannelTest, TheServersHugeLengthFaultFailsAtTheHeaderWithoutWaitingForTheBody) {
  tools::GameServerOptions options = EchoOptions();
  options.fault = Fault::HugeLength;
  // The fault is tied to code 42, the one message this test sends.
  options.fault_on = 42;
  auto server = StartServer(options);
  auto c = net_.Create("game");
  ASSERT_TRUE(net_.Connect(c, server->port()));
  ASSERT_TRUE(SendMessage(c, 42));
  ASSERT_TRUE(WaitForClose(c));
  const EventRecord* error = net_.First(EventRecord::Error);
  ASSERT_NE(error, nullptr);
  // The error code matters here: a channel that waited for the body could also close in the end,
  // but with a frame timeout. 2147483647 is the largest length the signed field can hold.
  EXPECT_EQ(error->error_code, NetworkErrorCode::FramingError);
  EXPECT_NE(error->message.find("2147483647"), std::string::npos) << error->message;
  EXPECT_TRUE(c.handler->packets.empty());
}

TEST_F(NetworkChannelTest, AStricterMinimumMakesShortLengthsFramingErrors) {
  auto server = StartServer();
  auto c = net_.Create("strict");
  c.channel->limits().min_packet_length = 4;
  ASSERT_TRUE(net_.Connect(c, server->port()));
  // Length 2 with two body bytes is a complete frame, but it lies below the minimum of 4. With the
  // limit left alone, the next test has the same six bytes skipped without an error.
  ASSERT_TRUE(SendRaw(c, {0, 0, 0, 2, 0xAA, 0xBB}));
  ASSERT_TRUE(WaitForClose(c));
  const EventRecord* error = net_.First(EventRecord::Error);
  ASSERT_NE(error, nullptr);
  EXPECT_NE(error->message.find("packet length 2 is out of range"), std::string::npos)
      << error->message;
}

TEST_F(NetworkChannelTest, ShortBodiesAreDroppedByTheHelperAndTheStreamReadsOn) {
  auto server = StartServer();
  auto c = net_.Create("game");
  ASSERT_TRUE(net_.Connect(c, server->port()));
  // Two frames too short to hold the 4-byte code: one of length 2, one of length 0. They have to
  // be consumed exactly, 6 and 4 bytes, or the header of the good frame behind them would be read
  // from the wrong place.
  engine::Bytes stream = {0, 0, 0, 2, 0xAA, 0xBB, 0, 0, 0, 0};
  const engine::Bytes after = Frame(6, Text("z"));
  stream.insert(stream.end(), after.begin(), after.end());
  ASSERT_TRUE(SendRaw(c, stream));
  ASSERT_TRUE(WaitForPackets(c, 1));
  // Code 6 as the first packet shows that neither short frame reached the handler.
  EXPECT_EQ(c.handler->packets[0].code, 6);
  EXPECT_TRUE(c.channel->connected());
  EXPECT_EQ(net_.Count(EventRecord::Error), 0);
}

TEST_F(NetworkChannelTest, AServerClosingInTheMiddleOfAFrameIsAReceiveError) {
  tools::GameServerOptions options = EchoOptions();
  options.fault = Fault::CloseMidFrame;
  auto server = StartServer(options);
  auto c = net_.Create("game");
  ASSERT_TRUE(net_.Connect(c, server->port()));
  ASSERT_TRUE(SendMessage(c, 3, Text("a body long enough to be cut")));
  ASSERT_TRUE(WaitForClose(c));
  const EventRecord* error = net_.First(EventRecord::Error);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->error_code, NetworkErrorCode::ReceiveError);
  // The message has to say that a frame was cut, which sets this apart from the clean close
  // between frames. The part of the body that did arrive is not handed to the handler.
  EXPECT_NE(error->message.find("middle of a frame"), std::string::npos) << error->message;
  EXPECT_TRUE(c.handler->packets.empty());
}

TEST_F(NetworkChannelTest, AServerClosingBetweenFramesClosesTheChannelWithoutAnError) {
  auto server = StartServer();
  auto c = net_.Create("game");
  ASSERT_TRUE(net_.Connect(c, server->port()));
  ASSERT_TRUE(SendMessage(c, 3));
  ASSERT_TRUE(WaitForPackets(c, 1));
  // The reply has already been received, so no frame is under way when the connection ends.
  server->DisconnectAll();
  ASSERT_TRUE(WaitForClose(c));
  EXPECT_EQ(net_.Count(EventRecord::Error), 0);
  EXPECT_EQ(net_.Count(EventRecord::Closed), 1);
}

TEST_F(NetworkChannelTest, FramesDrippedOneByteAtATimeArriveWhole) {
  tools::GameServerOptions options = EchoOptions();
  options.fault = Fault::Drip;
  options.drip_interval = std::chrono::milliseconds(0);
  auto server = StartServer(options);
  auto c = net_.Create("game");
  ASSERT_TRUE(net_.Connect(c, server->port()));
  // 300 bytes need more than the lowest byte of the length field, and the changing pattern exposes
  // a lost or repeated byte. The values wrap at 256: index 37 gives 259, stored as 3.
  engine::Bytes big(300);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  // The next frames follow directly, so a parser that loses its place inside one frame would spoil
  // the ones behind it.
  ASSERT_TRUE(SendMessage(c, 11, Text("first")));
  ASSERT_TRUE(SendMessage(c, 12, big));
  ASSERT_TRUE(SendMessage(c, 13));
  ASSERT_TRUE(WaitForPackets(c, 3));
  EXPECT_EQ(c.handler->packets[0].body, Text("first"));
  EXPECT_EQ(c.handler->packets[1].body, big);
  EXPECT_EQ(c.handler->packets[2].code, 13);
  EXPECT_TRUE(c.channel->connected());
}

TEST_F(NetworkChannelTest, AFrameThatStallsPastTheDeadlineClosesTheChannel) {
  tools::GameServerOptions options = EchoOptions();
  options.fault = Fault::StallMidFrame;
  options.fault_on = 20;
  auto server = StartServer(options);
  auto c = net_.Create("game");
  // This is in seconds and covers a frame that has begun to arrive. The idle wait below lasts 500
  // ms, two and a half times as long, and must not trigger it.
  c.channel->limits().frame_deadline = 0.2;
  ASSERT_TRUE(net_.Connect(c, server->port()));
  // An idle link is no stalled frame: a message that gets no answer keeps the channel open.
  server->SetFault(Fault::Stall, 21);
  ASSERT_TRUE(SendMessage(c, 21));
  const auto idle_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  // The condition is just the clock, so this keeps running frames for the whole idle period.
  net_.RunUntil([&] { return std::chrono::steady_clock::now() > idle_until; });
  EXPECT_TRUE(c.channel->connected());

  // Switches the running server back to stalling inside a frame, on the same connection that has
  // just proved it may idle.
  server->SetFault(Fault::StallMidFrame, 20);
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(SendMessage(c, 20, Text("half of this frame never comes")));
  ASSERT_TRUE(WaitForClose(c));
  // The floor lies 50 ms under the deadline, so small timing differences pass while an immediate
  // close fails.
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(150));
  const EventRecord* error = net_.First(EventRecord::Error);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->error_code, NetworkErrorCode::FrameTimeout);
}

TEST_F(NetworkChannelTest, AFullInboxPausesReadingAndLosesNothing) {
  auto server = StartServer();
  auto c = net_.Create("game");
  // A frame here is 4096 + 8 = 4104 bytes, so the inbox limit of 64 KiB is reached at about 16
  // frames, and one more read of 64 KiB can add about 16.
  c.channel->limits().max_receive_queue_bytes = 64 * 1024;
  c.channel->limits().receive_buffer_size = 64 * 1024;
  ASSERT_TRUE(net_.Connect(c, server->port()));
  constexpr int kMessages = 2000;
  const engine::Bytes body(4096, 0x5A);
  // About 8.2 MB is queued without running a frame, so nothing is delivered in the meantime.
  for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(SendMessage(c, 10000 + i, body));
  // Without frames nothing is taken from the inbox: it stops at its limit while the rest waits
  // in the kernel's buffers and the server's.
  const auto start = std::chrono::steady_clock::now();
  // Waits for the first arrival without running frames, as a frame would empty the inbox. The time
  // limit keeps a dead connection from hanging the test.
  while (c.channel->receive_queue_count() == 0 &&
         std::chrono::steady_clock::now() - start < NetworkWorld::kWait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::size_t most = 0;
  // Watches the count for a while and keeps its peak, since one sample could be taken before the
  // inbox has filled.
  const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < settle) {
    most = std::max(most, c.channel->receive_queue_count());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(most, 0u);
  // The limit, plus at most one read of the receive buffer beyond it.
  EXPECT_LT(most, static_cast<std::size_t>(kMessages) / 10);
  // Running frames empties the inbox, which has to make the channel read again. The codes below
  // then show that nothing was lost or reordered across the pauses.
  ASSERT_TRUE(WaitForPackets(c, kMessages));
  for (int i = 0; i < kMessages; ++i) {
    ASSERT_EQ(c.handler->packets[static_cast<std::size_t>(i)].code, 10000 + i);
  }
  EXPECT_TRUE(c.channel->connected());
}

TEST_F(NetworkChannelTest, AFloodOfEmptyFramesFillsTheInboxOnlyToItsLimit) {
  // Each empty frame becomes an event (the helper reports it); the limit must bound them even
  // though they carry almost no bytes.
  tools::GameServerOptions options = EchoOptions();
  // ParseFault writes the fault into the options, so it has to run before the server starts.
  ASSERT_TRUE(tools::ParseFault("zero-flood", options));
  auto flood = StartServer(options);
  auto good = StartServer();
  auto c = net_.Create("flooded");
  auto other = net_.Create("other");
  // Makes the helper report bodies too short for a code. Otherwise the empty frames would leave
  // nothing in the inbox to count.
  c.helper->report_short_bodies = true;
  c.channel->limits().max_receive_queue_bytes = 64 * 1024;
  // Small reads: each cuts a few thousand frames at most.
  c.channel->limits().receive_buffer_size = 4096;
  ASSERT_TRUE(net_.Connect(c, flood->port()));
  ASSERT_TRUE(net_.Connect(other, good->port()));
  ASSERT_TRUE(SendMessage(c, 3));
  // Without frames nothing leaves the inbox. What one read cuts may pass the limit; nothing
  // more may.
  constexpr std::size_t kBound = 16 * 1024;
  std::size_t most = 0;
  const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  // Stops early once the bound is passed, since the check below has then failed already and the
  // inbox could go on growing.
  while (std::chrono::steady_clock::now() < settle && most <= kBound) {
    most = std::max(most, c.channel->receive_queue_count());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(most, 0u);
  EXPECT_LE(most, kBound);
  // Closing has to work while the inbox is full and the server is still sending.
  c.channel->Close();
  EXPECT_FALSE(c.channel->connected());
  // The second channel was connected during the flood and has to carry traffic as usual.
  ASSERT_TRUE(SendMessage(other, 4, Text("unaffected")));
  ASSERT_TRUE(WaitForPackets(other, 1));
  EXPECT_EQ(other.handler->packets[0].body, Text("unaffected"));
  EXPECT_EQ(net_.Count(EventRecord::Error), 0);
}

TEST_F(NetworkChannelTest, APeerThatDoesNotReadFillsTheSendQueueAndTheChannelFails) {
  // A listener that accepts and never reads.
  asio::io_context io;
  // Port 0 lets the system choose a free port, which is read back for the Connect below.
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket peer(io);
  // accept blocks, so it gets a thread of its own while the main thread runs the frames that
  // connecting needs.
  std::thread accept([&] { acceptor.accept(peer); });
  auto c = net_.Create("game");
  c.channel->limits().max_send_queue_bytes = 256 * 1024;
  c.channel->limits().send_buffer_size = 65536;
  ASSERT_TRUE(net_.Connect(c, acceptor.local_endpoint().port()));
  // After the join the accepted socket stays open in peer for the rest of the test, but nothing
  // reads from it.
  accept.join();
  const engine::Bytes body(64 * 1024, 1);
  bool refused = false;
  // The kernel's buffers take the first messages, so the queue limit of four bodies is reached
  // later. The cap of 4096 rounds, 256 MiB in all, ends the loop if no send is refused.
  for (int i = 0; i < 4096 && !refused; ++i) {
    refused = !SendMessage(c, i, body);
    net_.engine().RunFrame();
  }
  ASSERT_TRUE(refused) << "the send queue must not grow without bound";
  // The refusal is more than a dropped message: the channel has to close as well and report the
  // full queue as its error.
  ASSERT_TRUE(WaitForClose(c));
  EXPECT_EQ(net_.First(EventRecord::Error)->error_code, NetworkErrorCode::SendQueueFull);
}

TEST_F(NetworkChannelTest, ConnectingToAPortWithoutAServerIsAConnectError) {
  std::uint16_t port = 0;
  {
    // Starting and stopping a server yields a port that was free a moment ago and now has no
    // listener.
    auto server = StartServer();
    port = server->port();
  }
  auto c = net_.Create("game");
  // Connect returns true because the attempt has begun; its failure arrives later as an event.
  ASSERT_TRUE(c.channel->Connect("127.0.0.1", port));
  EXPECT_TRUE(c.channel->connecting());
  ASSERT_TRUE(net_.RunUntil([&] { return net_.HasEvent(EventRecord::Error); }));
  EXPECT_EQ(net_.First(EventRecord::Error)->error_code, NetworkErrorCode::ConnectError);
  EXPECT_FALSE(c.channel->connected());
  EXPECT_FALSE(c.channel->connecting());
  // Gives a late Closed event one more frame to show up before the count is checked.
  net_.engine().RunFrame();
  EXPECT_EQ(net_.Count(EventRecord::Closed), 0) << "a channel that never connected does not close";
}

TEST_F(NetworkChannelTest, ConnectRefusesBadPortsAndBusyChannels) {
  auto server = StartServer();
  auto c = net_.Create("game");
  // Port 0 and port 70000, which is above the maximum of 65535, are refused before the helper
  // prepares anything.
  EXPECT_FALSE(c.channel->Connect("127.0.0.1", 0));
  EXPECT_FALSE(c.channel->Connect("127.0.0.1", 70000));
  EXPECT_EQ(c.helper->prepared, 0);
  ASSERT_TRUE(c.channel->Connect("127.0.0.1", server->port()));
  // The first attempt is still under way, so the channel is busy. With the two bad ports this
  // makes the three warnings counted below.
  EXPECT_FALSE(c.channel->Connect("127.0.0.1", server->port()));
  EXPECT_EQ(net_.world().log().Count(engine::LogType::Warning, {"game", "Connect ignored"}), 3);
}

TEST_F(NetworkChannelTest, AddressFamiliesFollowTheAddress) {
  // LiteralFamily just parses the text, so a host name is unknown to it, while FamilyOf also
  // resolves names. "localhost" may resolve to either family, so the check asks for a known one
  // without naming it.
  EXPECT_EQ(NetworkAddress::LiteralFamily("10.0.0.1"), AddressFamily::InterNetwork);
  EXPECT_EQ(NetworkAddress::LiteralFamily("::1"), AddressFamily::InterNetworkV6);
  EXPECT_EQ(NetworkAddress::LiteralFamily("localhost"), AddressFamily::Unknown);
  EXPECT_EQ(NetworkAddress::FamilyOf("127.0.0.1"), AddressFamily::InterNetwork);
  EXPECT_NE(NetworkAddress::FamilyOf("localhost"), AddressFamily::Unknown);
  EXPECT_EQ(NetworkAddress::FamilyOf("no such host.invalid"), AddressFamily::Unknown);

  auto server = StartServer();
  // A literal of the other family is refused before any socket is made.
  auto wrong = net_.Create("wrong");
  // The call itself succeeds; the mismatch is reported through an Error event.
  ASSERT_TRUE(wrong.channel->Connect("127.0.0.1", server->port(), AddressFamily::InterNetworkV6));
  ASSERT_TRUE(net_.RunUntil([&] { return net_.HasEvent(EventRecord::Error); }));
  EXPECT_EQ(net_.First(EventRecord::Error)->error_code, NetworkErrorCode::AddressFamilyError);
  // A host name is resolved on the channel's thread, to the family asked for.
  auto named = net_.Create("named");
  ASSERT_TRUE(named.channel->Connect("localhost", server->port(), AddressFamily::InterNetwork));
  // Waits on the channel's own state, because the event list still holds the error of the channel
  // before it.
  ASSERT_TRUE(net_.RunUntil([&] { return named.channel->connected(); }));
  EXPECT_EQ(named.channel->address_family(), AddressFamily::InterNetwork);
}

TEST_F(NetworkChannelTest, ConnectsOverIpv6WhereTheMachineHasIt) {
  tools::GameServerOptions options = EchoOptions();
  options.host = "::1";
  // Declared outside the try block so that the server outlives it.
  std::unique_ptr<tools::GameServer> server;
  try {
    server = StartServer(options);
  } catch (const std::exception& e) {
    // A machine without an IPv6 loopback cannot start this server, which makes the test skipped,
    // not failed.
    GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
  }
  auto c = net_.Create("game");
  ASSERT_TRUE(net_.Connect(c, server->port(), "::1"));
  EXPECT_EQ(c.channel->address_family(), AddressFamily::InterNetworkV6);
  ASSERT_TRUE(SendMessage(c, 4, Text("six")));
  ASSERT_TRUE(WaitForPackets(c, 1));
  EXPECT_EQ(c.handler->packets[0].body, Text("six"));
}

TEST_F(NetworkChannelTest, AFailingHandlerDoesNotStopThePacketsAfterIt) {
  auto server = StartServer();
  auto c = net_.Create("game");
  c.handler->on_packet = [](NetworkChannel&, const TestPacket& p) {
    // The handler has stored the packet before this runs, so the throwing packet still counts
    // towards the two awaited below.
    if (p.code == 1) throw std::runtime_error("bad packet");
  };
  ASSERT_TRUE(net_.Connect(c, server->port()));
  // Both frames go out in one piece, so the second is likely to be waiting in the same delivery
  // when the first one throws.
  ASSERT_TRUE(SendRaw(c, [] {
    engine::Bytes two = Frame(1, {});
    const engine::Bytes second = Frame(2, {});
    two.insert(two.end(), second.begin(), second.end());
    return two;
  }()));
  ASSERT_TRUE(WaitForPackets(c, 2));
  EXPECT_EQ(c.handler->packets[1].code, 2);
  EXPECT_EQ(net_.world().log().Count(engine::LogType::Error, {"game", "bad packet"}), 1);
}

TEST_F(NetworkChannelTest, AHandlerThatClosesTheChannelStopsTheRestOfTheDelivery) {
  auto server = StartServer();
  auto c = net_.Create("game");
  // Closes from inside the delivery, while further packets may already be waiting in the inbox.
  c.handler->on_packet = [](NetworkChannel& channel, const TestPacket&) { channel.Close(); };
  ASSERT_TRUE(net_.Connect(c, server->port()));
  engine::Bytes three;
  for (int code : {1, 2, 3}) {
    const engine::Bytes frame = Frame(code, {});
    three.insert(three.end(), frame.begin(), frame.end());
  }
  ASSERT_TRUE(SendRaw(c, three));
  ASSERT_TRUE(WaitForClose(c));
  // Extra frames give the two remaining packets a chance to arrive; they must have been dropped
  // with the close.
  for (int i = 0; i < 5; ++i) net_.engine().RunFrame();
  EXPECT_EQ(c.handler->packets.size(), 1u);
}

TEST_F(NetworkChannelTest, TheManagerOwnsChannelsByNameAndShutsTheirHelpersDown) {
  auto server = StartServer();
  auto a = net_.Create("a");
  auto b = net_.Create("b");
  // A taken name and a null helper both throw, and neither may leave an entry behind, so the count
  // stays at 2.
  EXPECT_THROW(net_.Create("a"), std::invalid_argument);
  EXPECT_THROW(net_.network().CreateNetworkChannel("c", ServiceType::Tcp, nullptr),
               std::invalid_argument);
  EXPECT_EQ(net_.network().NetworkChannelCount(), 2);
  EXPECT_EQ(net_.network().GetNetworkChannel("b"), b.channel);
  EXPECT_EQ(net_.network().GetNetworkChannel("none"), nullptr);
  ASSERT_TRUE(net_.Connect(a, server->port()));
  ASSERT_TRUE(net_.network().DestroyNetworkChannel("a"));
  EXPECT_FALSE(net_.network().DestroyNetworkChannel("a"));
  // The test still holds the destroyed channel, so its final state can be read: shut down,
  // disconnected, without handlers and unable to connect again. The helper is told once, even
  // though the name was destroyed twice.
  EXPECT_EQ(a.helper->shut_down, 1);
  EXPECT_TRUE(a.channel->shut_down());
  EXPECT_FALSE(a.channel->connected());
  EXPECT_FALSE(a.channel->Connect("127.0.0.1", server->port()));
  EXPECT_EQ(a.channel->handler_count(), 0u);

  // Destroying the component shuts the rest down, even while a script still holds a channel.
  net_.engine().Destroy(net_.network(), true);
  EXPECT_EQ(b.helper->shut_down, 1);
  EXPECT_TRUE(b.channel->shut_down());
}

}  // namespace
}  // namespace hearth::framework::testing

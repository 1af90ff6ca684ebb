// The catalogue of hostile game servers: the dev game server started with one --fault each, a
// channel served by the game's NetworkChannelHelper talking to it. Every fault ends in one
// network error that names the bad length (or the deadline, or the limit) and the channel
// closes; a second channel to a well-behaved server keeps talking through all of it. A server
// that drips its frames one byte at a time is no fault: they arrive whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_component.h"
#include "framework/net/network_events.h"
#include "host/net/network_channel_extension.h"
#include "net_test.h"

namespace hearth {
namespace {

using framework::NetworkErrorCode;

// The two channels use different message codes because their echoes land in the same Lua table,
// where the code in front of the text tells them apart.
constexpr std::int32_t kHostileId = 20;
constexpr std::int32_t kGoodId = 30;
// 256 * 1024 is the 262144 that the never-read entry's message quotes, so the two change together.
constexpr std::size_t kSendQueueLimit = 256 * 1024;
// In seconds; the stall-mid-frame message quotes it as 0.2 s.
constexpr double kFrameDeadline = 0.2;

struct HostileServer {
  const char* fault;                      // the --fault value the server starts with
  std::optional<NetworkErrorCode> error;  // none: the channel stays open and decodes
  const char* message;                    // what the error must say
};

// Each message is searched for inside the reported one, so an entry may leave out the tail, as the
// short lengths do with the range. Lengths are read big-endian: the bytes of "GET " are 47 45 54
// 20, and 0x47455420 is 1195725856.
const HostileServer kCatalogue[] = {
    {"negative-length", NetworkErrorCode::FramingError,
     "packet length -1 is out of range [4, 16777216]"},
    {"huge-length", NetworkErrorCode::FramingError,
     "packet length 2147483647 is out of range [4, 16777216]"},
    {"short-length=0", NetworkErrorCode::FramingError, "packet length 0 is out of range"},
    {"short-length=1", NetworkErrorCode::FramingError, "packet length 1 is out of range"},
    {"short-length=2", NetworkErrorCode::FramingError, "packet length 2 is out of range"},
    {"short-length=3", NetworkErrorCode::FramingError, "packet length 3 is out of range"},
    {"zero-flood", NetworkErrorCode::FramingError, "packet length 0 is out of range"},
    // "GET " and the TLS record header 16 03 01 00, read as lengths.
    {"http", NetworkErrorCode::FramingError, "packet length 1195725856 is out of range"},
    {"tls-hello", NetworkErrorCode::FramingError, "packet length 369295616 is out of range"},
    {"stall-mid-frame", NetworkErrorCode::FrameTimeout, "a frame did not complete within 0.2 s"},
    {"close-mid-frame", NetworkErrorCode::ReceiveError,
     "the server closed the connection in the middle of a frame"},
    {"never-read", NetworkErrorCode::SendQueueFull,
     "the send queue is over its limit of 262144 bytes"},
    {"drip", std::nullopt, ""},
};

// One error or close notice, copied out of the event arguments while the handler runs. It keeps
// the channel's name and not a pointer, so it stays readable after the channel is destroyed.
struct ChannelEvent {
  std::string channel;
  bool closed = false;  // otherwise an error
  NetworkErrorCode code = NetworkErrorCode::Unknown;
  std::string message;
};

// Joins two records that the tests poll while frames run: the Lua table got, where NetMsg stores
// each received message as code:data, and events_, where the two handlers append network errors
// and closes in the order they are raised.
class HostileServerTest : public testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    BootNet();
    Exec("got = {}; function NetMsg(code, data) got[#got + 1] = code .. ':' .. data end");
    framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
    // Both subscriptions are made before a test creates its first channel, so no error or close
    // goes unrecorded.
    bus->Subscribe(framework::NetworkErrorEventArgs::EventId(), on_error_);
    bus->Subscribe(framework::NetworkClosedEventArgs::EventId(), on_closed_);
  }

  // Keeps the order of arrival, which lets the caller check that the error came before the close.
  std::vector<ChannelEvent> EventsOf(const std::string& channel) const {
    std::vector<ChannelEvent> of;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(of),
                 [&](const ChannelEvent& e) { return e.channel == channel; });
    return of;
  }
  // The text is pasted between single quotes in a Lua chunk, so it must not contain a quote, a
  // backslash or a line break.
  bool Got(const std::string& text) {
    return Eval<bool>("for _, m in ipairs(got) do if m == '" + text +
                      "' then return true end end return false");
  }
  // The good channel answers a new message, and said nothing else meanwhile.
  void ExpectStillTalking(framework::NetworkChannel& good, int round) {
    // The round number makes each text new, so an echo left in got by an earlier round cannot
    // satisfy the wait.
    const std::string text = "still here " + std::to_string(round);
    NetworkChannelExtension::SendMessage(good, kGoodId, engine::ToBytes(text));
    ASSERT_TRUE(RunUntil([&] { return Got(std::to_string(kGoodId) + ":" + text); }));
    EXPECT_TRUE(good.connected());
    // events_ is not cleared between rounds, so this covers the good channel's whole life so far.
    EXPECT_TRUE(EventsOf(good.name()).empty());
  }
  // Sends until the channel refuses; the queue never holds more than its limit meanwhile.
  void SendUntilRefused(framework::NetworkChannel& channel) {
    // Four such bodies are 262144 bytes, the whole limit even before framing is added, so a queue
    // that stops draining is refused soon after. The 4096 rounds only bound the loop in case the
    // refusal does not come.
    const engine::Bytes body(64 * 1024, 0x42);
    std::size_t most = 0;
    for (int i = 0; i < 4096 && channel.connected(); ++i) {
      NetworkChannelExtension::SendMessage(channel, kHostileId, body);
      // Sampled after the send and before the frame runs, so that the reading is taken before that
      // frame can drain the queue.
      most = std::max(most, channel.send_queue_bytes());
      engine_->RunFrame();
    }
    EXPECT_FALSE(channel.connected()) << "the send queue must not grow without bound";
    EXPECT_LE(most, kSendQueueLimit);
  }

 private:
  framework::EventHandler on_error_{[this](engine::Object*, framework::GameEventArgs& a) {
    // The cast holds because this handler is subscribed under the id of NetworkErrorEventArgs
    // alone.
    auto& args = static_cast<framework::NetworkErrorEventArgs&>(a);
    events_.push_back({args.Channel->name(), false, args.ErrorCode, args.ErrorMessage});
  }};
  framework::EventHandler on_closed_{[this](engine::Object*, framework::GameEventArgs& a) {
    auto& args = static_cast<framework::NetworkClosedEventArgs&>(a);
    events_.push_back({args.Channel->name(), true, NetworkErrorCode::Unknown, ""});
  }};
  std::vector<ChannelEvent> events_;
};

// Each pass starts a server with one fault, connects a channel named after that fault, sends to it
// and waits for the outcome in the catalogue. The good channel is opened once, before the loop,
// and must answer at the end of each pass. Using the fault as the channel's name is what lets
// EventsOf pick out the events of the current pass.
TEST_F(HostileServerTest, EachFaultClosesItsChannelWithTheErrorNamingItAndNoOtherChannel) {
  StartServer();
  auto good = MakeChannel("good");
  ASSERT_TRUE(Connect(*good));
  int round = 0;
  for (const HostileServer& hostile : kCatalogue) {
    SCOPED_TRACE(hostile.fault);
    tools::GameServerOptions options = ServerOptions();
    ASSERT_TRUE(tools::ParseFault(hostile.fault, options));
    // Without a pause between bytes the drip entry costs little time, and its echo must still be
    // put together from single bytes.
    options.drip_interval = std::chrono::milliseconds(0);
    tools::GameServer server(options);
    server.Start();
    auto channel = MakeChannel(hostile.fault);
    // Both limits are set before Connect, so they already apply when the first bytes move.
    channel->limits().frame_deadline = kFrameDeadline;
    channel->limits().max_send_queue_bytes = kSendQueueLimit;
    ASSERT_TRUE(channel->Connect("127.0.0.1", server.port()));
    ASSERT_TRUE(RunUntilFrozen([&] { return channel->connected(); }));

    const std::string body = "a body long enough to cut in half";
    const std::string echo = std::to_string(kHostileId) + ":" + body;
    // A server that does not read is noticed on the sending side, so this entry has to fill the
    // queue where the others send a single message.
    if (options.fault == tools::Fault::NeverRead) {
      SendUntilRefused(*channel);
    } else {
      NetworkChannelExtension::SendMessage(*channel, kHostileId, engine::ToBytes(body));
    }
    if (hostile.error) {
      ASSERT_TRUE(RunUntil([&] { return EventsOf(hostile.fault).size() >= 2; }));
      // One more frame after the second event gives a surplus error or close the chance to arrive
      // before the exact count is checked.
      engine_->RunFrame();
      const std::vector<ChannelEvent> events = EventsOf(hostile.fault);
      ASSERT_EQ(events.size(), 2u) << "one error, then closed";
      EXPECT_FALSE(events[0].closed);
      EXPECT_EQ(events[0].code, *hostile.error);
      EXPECT_NE(events[0].message.find(hostile.message), std::string::npos) << events[0].message;
      EXPECT_TRUE(events[1].closed);
      EXPECT_FALSE(channel->connected());
      EXPECT_FALSE(Got(echo)) << "nothing after the fault is read as a frame";
    } else {
      ASSERT_TRUE(RunUntil([&] { return Got(echo); }));
      EXPECT_TRUE(channel->connected());
      EXPECT_TRUE(EventsOf(hostile.fault).empty());
    }
    ExpectStillTalking(*good, ++round);
    // The hostile channel is removed by name while its server is still in scope; the server goes
    // at the end of the pass.
    ClientApp::Component<framework::NetworkComponent>()->DestroyNetworkChannel(hostile.fault);
  }
}

// One options object is used throughout: tls-hello replaces the fault but leaves short_length at
// 3, and each refused value must leave both as they are.
TEST_F(HostileServerTest, FaultSwitchesParseAsTheServerTakesThem) {
  tools::GameServerOptions options;
  EXPECT_TRUE(tools::ParseFault("short-length=3", options));
  EXPECT_EQ(options.fault, tools::Fault::ShortLength);
  EXPECT_EQ(options.short_length, 3);
  EXPECT_TRUE(tools::ParseFault("tls-hello", options));
  EXPECT_EQ(options.fault, tools::Fault::TlsHello);
  // Covers a missing value, values on either side of the accepted 0 to 3, trailing text, an empty
  // value, a value for a switch that takes none, an unknown name and an empty string.
  for (const char* bad : {"short-length", "short-length=4", "short-length=-1", "short-length=1x",
                          "short-length=", "http=1", "teapot", ""}) {
    EXPECT_FALSE(tools::ParseFault(bad, options)) << bad;
  }
  EXPECT_EQ(options.fault, tools::Fault::TlsHello) << "a bad value changes nothing";
  EXPECT_EQ(options.short_length, 3);
}

}  // namespace
}  // namespace hearth

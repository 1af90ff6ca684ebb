// The network layer driven from Lua through the real host, as the game's scripts drive it: make
// the helper, ask ClientApp.Network for a channel, set the heartbeat, connect, send, receive.
#include <gtest/gtest.h>

#include "net_test.h"

namespace hearth {
namespace {

// Tests that need a connection call BootWithServer first and OpenChannelFromLua second, since the
// script connects to the PORT global that the former sets. The others boot the host alone.
class NetLuaTest : public testing::NetTest {
 protected:
  void BootWithServer(tools::GameServerOptions options = ServerOptions()) {
    BootNet();
    StartServer(std::move(options));
    L().SetGlobal("PORT", static_cast<int>(server_->port()));
  }
  // The script's side of a connection: NetMsg collects, SendHeartBeat sends message 1.
  void OpenChannelFromLua(const std::string& heart_beat_interval = "0") {
    // channel and received are Lua globals because SendHeartBeat, NetMsg and the later chunks of a
    // test find them by name. The interval is pasted in as Lua source and set before Connect.
    Exec(R"(
      received = {}
      function NetMsg(code, data) received[#received + 1] = {code = code, data = data} end
      beats = 0
      function SendHeartBeat() beats = beats + 1; channel:SendMessage(1, "") end
      helper = NetworkChannelHelper()
      channel = ClientApp.Network:CreateNetworkChannel("game", helper)
      channel.HeartBeatInterval = )" +
         heart_beat_interval + R"(
      assert(channel:Connect("127.0.0.1", PORT))
    )");
    // A true result from Connect is not yet a connection, so frames run until Connected turns true
    // and later sends find the channel open.
    ASSERT_TRUE(RunUntilLua("channel.Connected"));
  }
};

TEST_F(NetLuaTest, AMessageMakesTheRoundTripFromLuaAndBack) {
  tools::GameServerOptions options = ServerOptions();
  // The server answers code 258 with 1258, so the first reply cannot be mistaken for the message
  // that was sent. Code 7 has no entry and comes back unchanged.
  options.code_map[258] = 1258;
  BootWithServer(options);
  OpenChannelFromLua();
  // rawequal bypasses any __eq metamethod, so the lookup must return the very same Lua value and
  // not a second wrapper around the channel.
  EXPECT_TRUE(Eval<bool>("return rawequal(ClientApp.Network:GetNetworkChannel('game'), channel)"));
  EXPECT_TRUE(Eval<bool>("return rawequal(helper.m_NetworkChannel, channel)"));
  Exec(R"(
    channel:SendMessage(258, "\xAA\xBB")
    NetworkChannelExtension.SendMessage(channel, 7, "")
  )");
  ASSERT_TRUE(RunUntilLua("#received == 2"));
  EXPECT_EQ(Eval<int>("return received[1].code"), 1258);
  EXPECT_EQ(Eval<std::string>("return received[1].data"), "\xAA\xBB");
  EXPECT_EQ(Eval<int>("return received[2].code"), 7);
  EXPECT_EQ(Eval<std::string>("return received[2].data"), "");
  // Two frames back to back, each a big-endian length, a four-byte code and the body. The length
  // does not count its own four bytes: the code and two data bytes make 6, and an empty body
  // leaves 4. Code 258 appears as 0 0 1 2.
  EXPECT_EQ(server_->received().at(0),
            (engine::Bytes{0, 0, 0, 6, 0, 0, 1, 2, 0xAA, 0xBB, 0, 0, 0, 4, 0, 0, 0, 7}));

  Exec("channel:Close()");
  EXPECT_FALSE(Eval<bool>("return channel.Connected"));
  // Sending on a closed channel raises no error in Lua, and the packet is not counted: the total
  // stays at the two sent earlier.
  Exec("channel:SendMessage(9, 'dropped')");
  EXPECT_EQ(Eval<int>("return channel.SentPacketCount"), 2);
}

TEST_F(NetLuaTest, TenThousandMessagesFromLuaComeBackInOrder) {
  BootWithServer();
  OpenChannelFromLua();
  // Each body carries its own index and the codes cycle from 5000 to 5006, so a lost, repeated or
  // swapped reply shows up at its position. Message 8, for example, must come back with code 5001.
  Exec(R"(
    for i = 1, 10000 do channel:SendMessage(5000 + i % 7, string.pack(">i4", i)) end
  )");
  // Waits for at least 10000, so that a surplus message is reported by the exact count below and
  // not by a wait that never ends.
  ASSERT_TRUE(RunUntilLua("#received >= 10000"));
  EXPECT_TRUE(Eval<bool>(R"(
    if #received ~= 10000 then return false end
    for i = 1, 10000 do
      local r = received[i]
      if r.code ~= 5000 + i % 7 or string.unpack(">i4", r.data) ~= i then return false end
    end
    return true
  )"));
}

// The first beat has no earlier one to judge. The second finds nothing received and reports miss 1
// with the channel still open, and the third reports miss 2, at which the channel closes. That
// gives three beats but only two misses.
TEST_F(NetLuaTest, HeartBeatsNobodyAnswersCloseTheChannelAtTheSecondMiss) {
  tools::GameServerOptions options = ServerOptions();
  options.fault = tools::Fault::IgnoreHeartBeat;
  BootWithServer(options);
  // Subscribed before the channel is opened. The close handler looks up the global channel only
  // when it runs, by which time OpenChannelFromLua has assigned it.
  Exec(R"(
    misses, closed = {}, false
    ClientApp.Event:Subscribe(NetworkMissHeartBeatEventArgs.EventId, function(sender, args)
      misses[#misses + 1] = args.MissCount
      if args.MissCount == 1 then open_after_one = args.NetworkChannel.Connected end
    end)
    ClientApp.Event:Subscribe(NetworkClosedEventArgs.EventId, function(sender, args)
      closed = rawequal(args.NetworkChannel, channel)
    end)
  )");
  OpenChannelFromLua("0.1");
  ASSERT_TRUE(RunUntilLua("closed"));
  EXPECT_EQ(Eval<std::string>("return table.concat(misses, ',')"), "1,2");
  EXPECT_TRUE(Eval<bool>("return open_after_one"));
  EXPECT_FALSE(Eval<bool>("return channel.Connected"));
  EXPECT_EQ(Eval<int>("return beats"), 3) << "the second and third found nothing received";
}

// Needs no server, because the helper is called directly on byte strings and streams. In the
// stream part the first frame takes 8 bytes and the second 4 + 6, so the cursor stops at 8 and
// then at 18. Reading 10 bytes from position 16 yields just the two that are left. A two-byte body
// is too short for the code and gives nil.
TEST_F(NetLuaTest, ScriptsReachEveryClassOfTheFrameLayout) {
  BootNet();
  EXPECT_TRUE(Eval<bool>(R"(
    local helper = NetworkChannelHelper()
    local header, err = helper:DeserializePacketHeader("\0\0\1\2")
    assert(header.PacketLength == 258 and err == nil)
    local packet, err2 = helper:DeserializePacket(header, "\0\0\0\7hi")
    assert(packet.Code == 7 and packet.Data == "hi" and packet.Id == 1 and err2 == nil)
    assert(helper:DeserializePacket(header, "\1\2") == nil)
    local out = BytesPacket("\0\0\0\4\0\0\0\9")
    assert(out.Id == 2 and helper:Serialize(out) == out.bytes)
    assert(not pcall(helper.Serialize, helper, ProtocolPacket()))
    -- The stream forms: a frame written into a stream and read back from it, cursor by cursor.
    local stream = MemoryStream()
    assert(helper:Serialize(out, stream) and stream.Length == 8)
    stream:Write("\0\0\0\6\0\0\0\5ab")
    stream.Position = 0
    local h1 = helper:DeserializePacketHeader(stream)
    local p1 = helper:DeserializePacket(h1, stream)
    assert(h1.PacketLength == 4 and p1.Code == 9 and p1.Data == "" and stream.Position == 8)
    local h2 = helper:DeserializePacketHeader(stream)
    local p2 = helper:DeserializePacket(h2, stream)
    assert(h2.PacketLength == 6 and p2.Code == 5 and p2.Data == "ab" and stream.Position == 18)
    stream.Position = 16
    assert(stream:Read(10) == "ab" and stream.Position == 18 and #stream:ToArray() == 18)
    assert(helper.PacketHeaderLength == 4 and helper.m_NetworkChannel == nil)
    local json = JsonPacket()
    json.JsonData = "{}"
    json:Clear()
    assert(json.JsonData == "" and json.Id == 1)
    local h = PacketHeader()
    h.PacketLength = 9
    h:Clear()
    assert(h.PacketLength == 0)
    assert(ProtocolPacketHandler().Id == 1 and JsonPacketHandler().Id == 1)
    assert(AddressFamily.InterNetwork == 2 and AddressFamily.InterNetworkV6 == 23)
    assert(NetworkAddress.LiteralFamily("::1") == AddressFamily.InterNetworkV6)
    return true
  )"));
}

// A duplicate name or a setting out of range raises a Lua error, whereas Connect to port 0 reports
// its failure by returning false.
TEST_F(NetLuaTest, ChannelsRefuseBadSettingsAndDuplicateNames) {
  BootNet();
  Exec("channel = ClientApp.Network:CreateNetworkChannel('game', NetworkChannelHelper())");
  EXPECT_NE(ErrorOf("ClientApp.Network:CreateNetworkChannel('game', NetworkChannelHelper())")
                .find("already exists: game"),
            std::string::npos);
  EXPECT_NE(ErrorOf("channel.ConnectTimeout = 0").find("ConnectTimeout must be greater than 0"),
            std::string::npos);
  EXPECT_NE(ErrorOf("channel.MaxPacketLength = -1").find("MaxPacketLength must not be below"),
            std::string::npos);
  Exec("channel.MaxPacketLength = 1024; channel.FrameDeadline = 2.5");
  EXPECT_EQ(Eval<int>("return channel.MaxPacketLength"), 1024);
  EXPECT_EQ(Eval<double>("return channel.FrameDeadline"), 2.5);
  EXPECT_FALSE(Eval<bool>("return channel:Connect('127.0.0.1', 0)"));
  EXPECT_TRUE(Eval<bool>("return ClientApp.Network:DestroyNetworkChannel('game')"));
  // Zero after a single destroy also shows that the refused duplicate left no second channel
  // behind.
  EXPECT_EQ(Eval<int>("return ClientApp.Network.NetworkChannelCount"), 0);
}

}  // namespace
}  // namespace hearth

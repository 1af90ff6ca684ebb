// The packet handlers call the script global "NetMsg": the one they found when made, or, while
// they hold none, the one there is when a packet comes.
#include "host/net/protocol_packet_handler.h"

#include <gtest/gtest.h>

#include "host/net/json_packet.h"
#include "host/net/json_packet_handler.h"
#include "host/net/protocol_packet.h"
#include "net_test.h"

namespace hearth {
namespace {

// Calls the handlers directly with hand-made packets and a null sender, so no server or channel is
// involved. A handler looks NetMsg up when it is constructed, which makes the order of Exec and
// construction the very thing under test. What reached Lua is read back from the table `got`.
class ProtocolPacketHandlerTest : public testing::NetTest {
 protected:
  static ProtocolPacket Packet(std::int32_t code, engine::Bytes data) {
    ProtocolPacket packet;
    packet.Code = code;
    packet.Data = std::move(data);
    return packet;
  }
};

TEST_F(ProtocolPacketHandlerTest, KeepsTheNetMsgItFoundWhenMade) {
  BootNet();
  Exec("got = {}; function NetMsg(code, data) got[#got + 1] = code .. ':' .. data end");
  ProtocolPacketHandler handler;
  EXPECT_EQ(handler.Id(), 1);
  Exec("function NetMsg(code, data) got[#got + 1] = 'replaced' end");
  ProtocolPacket packet = Packet(7, {'a', 'b', 0, 'c'});
  handler.Handle(nullptr, packet);
  // The length 6 is needed because the data holds a zero byte; without it the expected string
  // would end at "7:ab".
  EXPECT_EQ(Eval<std::string>("return got[1]"), std::string("7:ab\0c", 6));
  EXPECT_EQ(Eval<int>("return #got"), 1);
}

TEST_F(ProtocolPacketHandlerTest, WithoutNetMsgPacketsAreDroppedUntilOneAppears) {
  BootNet();
  ProtocolPacketHandler handler;
  EXPECT_FALSE(handler.NetMsg);
  ProtocolPacket first = Packet(1, {});
  handler.Handle(nullptr, first);  // nobody to tell: dropped
  Exec("got = {}; function NetMsg(code, data) got[#got + 1] = code end");
  // The same handler as before: holding no function, it looks again for this packet and finds the
  // new one.
  ProtocolPacket second = Packet(2, {});
  handler.Handle(nullptr, second);
  EXPECT_EQ(Eval<std::string>("return table.concat(got, ',')"), "2");
  // A NetMsg that is not a function counts as missing.
  Exec("NetMsg = 42");
  ProtocolPacketHandler another;
  EXPECT_FALSE(another.NetMsg);
  EXPECT_NO_THROW(another.Handle(nullptr, second));
}

// Both handlers report Id 1, so the id cannot tell their packets apart; each checks the packet's
// class itself.
TEST_F(ProtocolPacketHandlerTest, AnotherPacketClassIsAProgrammingError) {
  BootNet();
  ProtocolPacketHandler protocol;
  JsonPacket json;
  EXPECT_THROW(protocol.Handle(nullptr, json), std::invalid_argument);
  JsonPacketHandler json_handler;
  ProtocolPacket packet = Packet(1, {});
  EXPECT_THROW(json_handler.Handle(nullptr, packet), std::invalid_argument);
}

TEST_F(ProtocolPacketHandlerTest, TheJsonHandlerPassesTheTextAlone) {
  BootNet();
  // Collecting all arguments in a table shows that the JSON handler passes no code in front of the
  // text.
  Exec("function NetMsg(...) got = {...} end");
  JsonPacketHandler handler;
  EXPECT_EQ(handler.Id(), 1);
  JsonPacket packet;
  packet.JsonData = R"({"a":1})";
  handler.Handle(nullptr, packet);
  EXPECT_EQ(Eval<int>("return #got"), 1);
  EXPECT_EQ(Eval<std::string>("return got[1]"), R"({"a":1})");
  packet.Clear();
  EXPECT_EQ(packet.JsonData, "");
}

}  // namespace
}  // namespace hearth

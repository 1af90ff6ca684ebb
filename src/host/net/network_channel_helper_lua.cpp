/*
 * Gives scripts the helper's encoding and decoding in forms that suit Lua. Each deserializing
 * method has two overloads, one for a byte string and one for a MemoryStream; both wrap their
 * input in a ByteStream, call the helper and pass the result through Pooled. On a stream, a script
 * reads the header first and then hands it back to read the body, because the header tells how
 * many bytes the body takes.
 */
#include <algorithm>
#include <any>
#include <memory>
#include <tuple>

#include "framework/core/reference_pool.h"
#include "framework/net/memory_stream.h"
#include "framework/net/network_channel.h"
#include "host/net/net_lua.h"
#include "host/net/network_channel_helper.h"
#include "lua/class.h"

namespace hearth {

namespace {
// A pooled object handed to a script goes back to the pool once the script lets go of it.
template <class T>
std::shared_ptr<T> Pooled(std::unique_ptr<T> object) {
  // Ownership passes from the unique_ptr to the shared_ptr, whose deleter calls Release in place
  // of delete. T must derive from IReference for the pool to take it.
  return std::shared_ptr<T>(object.release(), [](T* released) {
    framework::ReferencePool::Release(std::unique_ptr<framework::IReference>(released));
  });
}

// The second result stands for customErrorData, which this helper never reports.
using HeaderResult = std::tuple<std::shared_ptr<framework::IPacketHeader>, std::nullptr_t>;
using PacketResult = std::tuple<std::shared_ptr<framework::Packet>, std::nullptr_t>;

HeaderResult DeserializeHeader(NetworkChannelHelper& helper, const engine::Bytes& source) {
  // The whole string counts as the header, so any size other than 4 bytes makes the helper throw.
  framework::ByteStream stream(source);
  std::any custom_error_data;
  return {Pooled(helper.DeserializePacketHeader(stream, custom_error_data)), nullptr};
}

PacketResult DeserializeBody(NetworkChannelHelper& helper, const framework::IPacketHeader& header,
                             const engine::Bytes& source) {
  // The size of the string decides where the body ends; the header is passed on, but the helper
  // does not read its length.
  framework::ByteStream stream(source);
  std::any custom_error_data;
  return {Pooled(helper.DeserializePacket(header, stream, custom_error_data)), nullptr};
}

// The stream forms read from the cursor and leave it after what they took.
// A stream holds whole frames: the header is its next 4 bytes, the body the header's length.
HeaderResult DeserializeHeaderFrom(NetworkChannelHelper& helper, framework::MemoryStream& source) {
  const auto unread = source.Unread();
  // The helper consumes all it is offered, so it gets at most 4 bytes. With 11 unread it sees 4
  // and 7 stay for the body; with 3 it throws.
  framework::ByteStream stream(unread.first(
      std::min<std::size_t>(unread.size(), NetworkChannelHelper::kPacketHeaderLength)));
  std::any custom_error_data;
  auto header = helper.DeserializePacketHeader(stream, custom_error_data);
  // Moved only after the helper has succeeded, so a header that throws leaves the script's cursor
  // where it was.
  source.Skip(stream.Position());
  return {Pooled(std::move(header)), nullptr};
}

PacketResult DeserializeBodyFrom(NetworkChannelHelper& helper,
                                 const framework::IPacketHeader& header,
                                 framework::MemoryStream& source) {
  const auto unread = source.Unread();
  // A negative length counts as 0; cast directly to size_t it would become a huge number.
  const auto length = static_cast<std::size_t>(std::max(0, header.PacketLength()));
  // Capped at the unread bytes, since first must not ask for more than the span holds. A length of
  // 7 with 20 unread offers 7 and leaves 13 for the next frame.
  framework::ByteStream stream(unread.first(std::min(unread.size(), length)));
  std::any custom_error_data;
  auto packet = helper.DeserializePacket(header, stream, custom_error_data);
  // Advances by what the helper read: the full body, or nothing when it was too short for a code
  // and the result is nil.
  source.Skip(stream.Position());
  return {Pooled(std::move(packet)), nullptr};
}

bool SerializeInto(NetworkChannelHelper& helper, framework::Packet& packet,
                   framework::MemoryStream& destination) {
  // Serialized into a local buffer first, so a packet of the wrong class throws before the
  // destination is touched.
  engine::Bytes frame;
  const bool written = helper.Serialize(packet, frame);
  destination.Write(frame);
  return written;
}
}  // namespace

void RegisterNetworkChannelHelperScript(lua::State& state, engine::Engine&) {
  using H = NetworkChannelHelper;
  // Serialize and the two deserializing names are each registered twice and told apart by their
  // parameters. The member Serialize is itself overloaded in C++, so lua::Resolve picks the form
  // that returns the frame.
  lua::Class<H>(state, "NetworkChannelHelper",
                "The game's frame layout for a network channel: 4-byte big-endian length, "
                "4-byte id or code, body")
      .Base<framework::INetworkChannelHelper>()
      .Constructor<>("a helper serving no channel yet; pass it to CreateNetworkChannel")
      .Property("PacketHeaderLength", &H::PacketHeaderLength, "always 4")
      .Property("m_NetworkChannel", &H::m_NetworkChannel,
                "the channel served, or nil before Initialize and after Shutdown")
      .Method("Initialize", &H::Initialize, {"channel"},
              "registers a ProtocolPacketHandler and the five network event handlers (the network "
              "manager calls it)")
      .Method("Shutdown", &H::Shutdown, "removes the event handlers and forgets the channel")
      .Method("PrepareForConnecting", &H::PrepareForConnecting,
              "socket receive and send buffers of 65536 bytes for the next connection")
      .Method("SendHeartBeat", &H::SendHeartBeat,
              "calls the global SendHeartBeat when there is one; always true")
      .Method("Serialize", lua::Resolve<engine::Bytes(framework::Packet&)>(&H::Serialize),
              {"packet"}, "the frame of a BytesPacket; errors for any other packet")
      .Method("Serialize", &SerializeInto, {"packet", "destination"},
              "writes the frame of a BytesPacket into a MemoryStream at its cursor; true")
      .Method("DeserializePacketHeader", &DeserializeHeader, {"bytes"},
              "PacketHeader, nil: the big-endian length of exactly 4 bytes")
      .Method("DeserializePacketHeader", &DeserializeHeaderFrom, {"stream"},
              "PacketHeader, nil: the length read at a MemoryStream's cursor")
      .Method("DeserializePacket", &DeserializeBody, {"header", "bytes"},
              "ProtocolPacket or nil (under 4 bytes), nil")
      .Method("DeserializePacket", &DeserializeBodyFrom, {"header", "stream"},
              "ProtocolPacket or nil, nil: the body from a MemoryStream's cursor");
}

}  // namespace hearth

/*
 * Serves one channel in both directions and reacts to its events on the bus. Initialize keeps a
 * weak reference to the channel, gives it a ProtocolPacketHandler and subscribes; Shutdown or the
 * destructor takes the subscriptions back. For a received frame, DeserializePacketHeader yields
 * the length of what follows, and DeserializePacket then splits that part into code and body, both
 * results coming from the reference pool. Events reach the helper whichever channel raised them,
 * so the handlers that close a channel first check with IsMine.
 */
#include "host/net/network_channel_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/net/network_channel.h"
#include "framework/net/network_events.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_contract.h"
#include "host/net/bytes_packet.h"
#include "host/net/game_scripts.h"
#include "host/net/protocol_packet.h"
#include "host/net/protocol_packet_handler.h"
#include "lua/stack.h"

namespace hearth {

namespace {
constexpr std::size_t kCodeLength = NetworkChannelHelper::kMinPacketLength;

// Big-endian whatever the device's byte order.
std::int32_t ReadBigEndian(std::span<const std::uint8_t> bytes) {
  // Each byte is widened to unsigned before the shift, so a high top byte does not shift into a
  // sign bit. 00 00 01 02 gives 258, and FF FF FF FF gives -1 after the cast.
  const std::uint32_t value = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                              (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
  return static_cast<std::int32_t>(value);
}

// The handler captures the raw helper pointer and so must not be called after the helper is gone;
// the Unsubscribe in the destructor upholds that.
framework::EventHandler HandlerOf(NetworkChannelHelper* helper,
                                  void (NetworkChannelHelper::*method)(framework::GameEventArgs&)) {
  return framework::EventHandler([helper, method](engine::Object*, framework::GameEventArgs& args) {
    (helper->*method)(args);
  });
}
}  // namespace

// The handlers are made once and kept as members, so that Subscribe and Unsubscribe pass the bus
// the same ones.
NetworkChannelHelper::NetworkChannelHelper()
    : connected_(HandlerOf(this, &NetworkChannelHelper::OnNetworkConnected)),
      closed_(HandlerOf(this, &NetworkChannelHelper::OnNetworkClosed)),
      miss_heart_beat_(HandlerOf(this, &NetworkChannelHelper::OnNetworkMissHeartBeat)),
      error_(HandlerOf(this, &NetworkChannelHelper::OnNetworkError)),
      custom_error_(HandlerOf(this, &NetworkChannelHelper::OnNetworkCustomError)) {}

NetworkChannelHelper::~NetworkChannelHelper() {
  Unsubscribe();
}

void NetworkChannelHelper::Initialize(framework::NetworkChannel& networkChannel) {
  // Weak, so the helper does not keep the channel alive. The channel must be owned by a
  // shared_ptr, or this reference is empty and IsMine matches nothing.
  channel_ = networkChannel.weak_from_this();
  networkChannel.RegisterHandler(std::make_shared<ProtocolPacketHandler>());
  Subscribe();
}

void NetworkChannelHelper::Shutdown() {
  Unsubscribe();
  channel_.reset();
}

void NetworkChannelHelper::Subscribe() {
  // Drops earlier subscriptions first, so that a second Initialize does not leave the handlers
  // subscribed twice.
  Unsubscribe();
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  // Without a bus the helper still encodes and decodes, but missed heartbeats and errors do not
  // reach it.
  if (bus == nullptr) return;
  bus_ = engine::Handle<framework::EventComponent>(bus);
  bus->Subscribe(framework::NetworkConnectedEventArgs::EventId(), connected_);
  bus->Subscribe(framework::NetworkClosedEventArgs::EventId(), closed_);
  bus->Subscribe(framework::NetworkMissHeartBeatEventArgs::EventId(), miss_heart_beat_);
  bus->Subscribe(framework::NetworkErrorEventArgs::EventId(), error_);
  bus->Subscribe(framework::NetworkCustomErrorEventArgs::EventId(), custom_error_);
}

void NetworkChannelHelper::Unsubscribe() {
  // Uses the bus remembered by Subscribe, not the one ClientApp would return now. The handle is
  // reset at once, so a second call, such as the destructor's after Shutdown, finds null and does
  // nothing.
  framework::EventComponent* bus = bus_.Get();
  bus_.Reset();
  if (bus == nullptr) return;
  bus->Unsubscribe(framework::NetworkConnectedEventArgs::EventId(), connected_);
  bus->Unsubscribe(framework::NetworkClosedEventArgs::EventId(), closed_);
  bus->Unsubscribe(framework::NetworkMissHeartBeatEventArgs::EventId(), miss_heart_beat_);
  bus->Unsubscribe(framework::NetworkErrorEventArgs::EventId(), error_);
  bus->Unsubscribe(framework::NetworkCustomErrorEventArgs::EventId(), custom_error_);
}

void NetworkChannelHelper::PrepareForConnecting() {
  // Does nothing once the channel is gone. The minimum length below is only ever raised, so a
  // stricter limit already set stays.
  if (std::shared_ptr<framework::NetworkChannel> channel = channel_.lock()) {
    framework::ConnectionLimits& limits = channel->limits();
    limits.receive_buffer_size = kSocketBufferSize;
    limits.send_buffer_size = kSocketBufferSize;
    // A length that cannot hold the code is no frame of ours: skipping it would read whatever
    // follows as frames, so the channel refuses it at the header like any bad length.
    limits.min_packet_length = std::max(limits.min_packet_length, kMinPacketLength);
  }
}

bool NetworkChannelHelper::SendHeartBeat() {
  // The game's heartbeat is its own script; its error is reported as the game's, not the net's.
  if (LuaComponent* lua = ClientApp::Get<LuaComponent>()) {
    lua->CallGlobalReported(ScriptContract::kSendHeartBeat);
  }
  // True even when there is no Lua component or the script failed.
  return true;
}

bool NetworkChannelHelper::Serialize(framework::Packet& packet, engine::Bytes& destination) {
  auto* frame = dynamic_cast<BytesPacket*>(&packet);
  if (frame == nullptr)
    throw std::invalid_argument("NetworkChannelHelper can only serialize a BytesPacket");
  // Appends, so bytes already in the destination stay ahead of this frame.
  destination.insert(destination.end(), frame->bytes.begin(), frame->bytes.end());
  return true;
}

engine::Bytes NetworkChannelHelper::Serialize(framework::Packet& packet) {
  auto* frame = dynamic_cast<BytesPacket*>(&packet);
  if (frame == nullptr)
    throw std::invalid_argument("NetworkChannelHelper can only serialize a BytesPacket");
  return frame->bytes;
}

std::unique_ptr<framework::IPacketHeader> NetworkChannelHelper::DeserializePacketHeader(
    framework::ByteStream& source, std::any& customErrorData) {
  customErrorData.reset();
  // Takes everything the source has left, so the caller must offer the header alone; body bytes in
  // the same source would fail the size check.
  const std::span<const std::uint8_t> bytes = source.ReadSpan(source.Remaining());
  if (bytes.size() != kPacketHeaderLength) {
    throw std::invalid_argument(fmt::format("a packet header is 4 bytes, not {}", bytes.size()));
  }
  std::unique_ptr<PacketHeader> header = framework::ReferencePool::Acquire<PacketHeader>();
  // A frame with a 3-byte body has 00 00 00 07 here: 4 bytes of code and 3 of body.
  header->SetPacketLength(ReadBigEndian(bytes));
  return header;
}

std::unique_ptr<framework::Packet> NetworkChannelHelper::DeserializePacket(
    const framework::IPacketHeader&, framework::ByteStream& source, std::any& customErrorData) {
  customErrorData.reset();
  // Too short for a code: returns null and leaves the source unread.
  if (source.Remaining() < kCodeLength) return nullptr;
  // The code must be read first, since the next read takes all that is left. Of 7 remaining bytes,
  // 4 become the code and 3 the data.
  const std::int32_t code = ReadBigEndian(source.ReadSpan(kCodeLength));
  const std::span<const std::uint8_t> data = source.ReadSpan(source.Remaining());
  std::unique_ptr<ProtocolPacket> packet = framework::ReferencePool::Acquire<ProtocolPacket>();
  // Copied into the packet, because the span only refers to the source's bytes.
  packet->Data.assign(data.begin(), data.end());
  packet->Code = code;
  return packet;
}

bool NetworkChannelHelper::IsMine(const std::shared_ptr<framework::NetworkChannel>& channel) const {
  // The null check matters when the served channel has expired: lock then gives null too, and an
  // event without a channel would compare equal.
  return channel != nullptr && channel == channel_.lock();
}

void NetworkChannelHelper::OnNetworkConnected(framework::GameEventArgs&) {}

void NetworkChannelHelper::OnNetworkClosed(framework::GameEventArgs&) {}

void NetworkChannelHelper::OnNetworkMissHeartBeat(framework::GameEventArgs& args) {
  auto& miss = static_cast<framework::NetworkMissHeartBeatEventArgs&>(args);
  // The first miss is tolerated; a count of 2 closes the channel. The cast above relies on this
  // handler being subscribed under the missed-heartbeat id alone.
  if (IsMine(miss.Channel) && miss.MissCount >= kMissesToClose) miss.Channel->Close();
}

void NetworkChannelHelper::OnNetworkError(framework::GameEventArgs& args) {
  auto& error = static_cast<framework::NetworkErrorEventArgs&>(args);
  if (IsMine(error.Channel)) error.Channel->Close();
}

void NetworkChannelHelper::OnNetworkCustomError(framework::GameEventArgs&) {}

}  // namespace hearth

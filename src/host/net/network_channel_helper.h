#pragma once
// The game's frame layout for a framework network channel: 4-byte big-endian length (of what
// follows it), 4-byte big-endian message id or code, body. It decodes received frames into
// ProtocolPackets, sends BytesPackets verbatim, asks the scripts for heartbeats, and closes its
// channel on a network error or on a second missed heartbeat in a row. A length field shorter
// than the code is a framing error of the channel.
// Owns its five event-bus subscriptions while it serves a channel.
#include <any>
#include <cstdint>
#include <memory>

#include "engine/bytes.h"
#include "engine/object.h"
#include "framework/core/event_pool.h"
#include "framework/net/i_network_channel_helper.h"
#include "host/net/packet_header.h"

namespace hearth {

namespace framework {
class EventComponent;
class NetworkChannel;
}  // namespace framework

class NetworkChannelHelper final : public framework::INetworkChannelHelper {
 public:
  static constexpr std::int32_t kPacketHeaderLength = 4;
  static constexpr int kSocketBufferSize = 65536;
  // The shortest length field of a frame: the code alone. PrepareForConnecting raises the
  // channel's minimum packet length to it.
  static constexpr std::int32_t kMinPacketLength = 4;
  // Missed heartbeats in a row that close the channel.
  static constexpr std::int32_t kMissesToClose = 2;

  NetworkChannelHelper();
  ~NetworkChannelHelper() override;

  std::int32_t PacketHeaderLength() const override { return kPacketHeaderLength; }
  void Initialize(framework::NetworkChannel& networkChannel) override;
  void Shutdown() override;
  void PrepareForConnecting() override;
  bool SendHeartBeat() override;
  // Throws std::invalid_argument for a packet that is not a BytesPacket.
  bool Serialize(framework::Packet& packet, engine::Bytes& destination) override;
  // The BytesPacket's frame, without writing it anywhere.
  engine::Bytes Serialize(framework::Packet& packet);
  // Throws std::invalid_argument when the source is not exactly 4 bytes.
  std::unique_ptr<framework::IPacketHeader> DeserializePacketHeader(
      framework::ByteStream& source, std::any& customErrorData) override;
  std::unique_ptr<framework::Packet> DeserializePacket(const framework::IPacketHeader& packetHeader,
                                                       framework::ByteStream& source,
                                                       std::any& customErrorData) override;

  // The channel this helper serves, or null before Initialize and after Shutdown.
  std::shared_ptr<framework::NetworkChannel> m_NetworkChannel() const { return channel_.lock(); }

 private:
  void Subscribe();
  void Unsubscribe();
  bool IsMine(const std::shared_ptr<framework::NetworkChannel>& channel) const;
  void OnNetworkConnected(framework::GameEventArgs& args);
  void OnNetworkClosed(framework::GameEventArgs& args);
  void OnNetworkMissHeartBeat(framework::GameEventArgs& args);
  void OnNetworkError(framework::GameEventArgs& args);
  void OnNetworkCustomError(framework::GameEventArgs& args);

  std::weak_ptr<framework::NetworkChannel> channel_;
  engine::Handle<framework::EventComponent> bus_;  // where the handlers are subscribed
  framework::EventHandler connected_;
  framework::EventHandler closed_;
  framework::EventHandler miss_heart_beat_;
  framework::EventHandler error_;
  framework::EventHandler custom_error_;
};

}  // namespace hearth

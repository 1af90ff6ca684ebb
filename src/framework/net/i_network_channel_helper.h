#pragma once
// What a network channel leaves to the application: the frame layout (header length, header and
// packet decoding, packet encoding), the heartbeat message, socket preparation, and the
// reactions to the channel's events. The decoding operations run on the channel's receive thread
// and must keep no state of their own; the rest runs on the main thread.
#include <any>
#include <cstdint>
#include <memory>

#include "engine/bytes.h"
#include "framework/net/byte_stream.h"
#include "framework/net/i_packet_header.h"
#include "framework/net/packet.h"

namespace hearth::framework {

class NetworkChannel;

class INetworkChannelHelper {
 public:
  virtual ~INetworkChannelHelper() = default;

  // Bytes of the header, read before the helper is asked for the packet length.
  virtual std::int32_t PacketHeaderLength() const = 0;
  // Called once when the channel is created, with the channel the helper now serves.
  virtual void Initialize(NetworkChannel& networkChannel) = 0;
  // Called once when the channel is destroyed.
  virtual void Shutdown() = 0;
  // Called before every connection attempt (socket buffer sizes, ...).
  virtual void PrepareForConnecting() = 0;
  // Called at the channel's heartbeat interval; true when a heartbeat went out.
  virtual bool SendHeartBeat() = 0;
  // Appends the packet's frame to `destination`; false when it cannot.
  virtual bool Serialize(Packet& packet, engine::Bytes& destination) = 0;
  // `source` holds exactly PacketHeaderLength bytes. A null header (with or without
  // customErrorData) ends the connection.
  virtual std::unique_ptr<IPacketHeader> DeserializePacketHeader(ByteStream& source,
                                                                 std::any& customErrorData) = 0;
  // `source` holds exactly the header's PacketLength bytes. A null packet is skipped; with
  // customErrorData set, the channel reports it as a custom error.
  virtual std::unique_ptr<Packet> DeserializePacket(const IPacketHeader& packetHeader,
                                                    ByteStream& source,
                                                    std::any& customErrorData) = 0;
};

}  // namespace hearth::framework

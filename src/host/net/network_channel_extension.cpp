/*
 * Builds an outgoing frame and hands it to a channel: Frame lays out length, id and body in one
 * buffer, and SendMessage moves that buffer into a packet.
 */
#include "host/net/network_channel_extension.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "framework/net/network_channel.h"
#include "host/net/bytes_packet.h"

namespace hearth {

namespace {
constexpr std::size_t kFrameOverhead = 8;

void WriteBigEndian(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}
}  // namespace

engine::Bytes NetworkChannelExtension::Frame(std::int32_t msgId, const engine::Bytes& bytes) {
  // The length field counts the 4-byte id too, so a body may have at most 2147483643 bytes.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 4) {
    throw std::length_error("SendMessage: the body does not fit a 32-bit length field");
  }
  engine::Bytes frame(bytes.size() + kFrameOverhead);
  // The length leaves out its own 4 bytes: a 3-byte body gives a length of 7 in an 11-byte frame.
  WriteBigEndian(frame.data(), static_cast<std::uint32_t>(bytes.size() + 4));
  WriteBigEndian(frame.data() + 4, static_cast<std::uint32_t>(msgId));
  if (!bytes.empty()) std::memcpy(frame.data() + kFrameOverhead, bytes.data(), bytes.size());
  return frame;
}

void NetworkChannelExtension::SendMessage(framework::NetworkChannel& m_NetworkChannel,
                                          std::int32_t msgId, const engine::Bytes& bytes) {
  // Framed before the connection check, so an oversized body throws even on a closed channel.
  engine::Bytes frame = Frame(msgId, bytes);
  if (!m_NetworkChannel.connected()) return;
  BytesPacket packet(std::move(frame));
  m_NetworkChannel.Send(packet);
}

}  // namespace hearth

#pragma once
// The header of a game-server frame: the value of its 4-byte length field, the number of bytes
// that follow it. Taken from the reference pool.
#include <cstdint>

#include "framework/net/i_packet_header.h"

namespace hearth {

class PacketHeader final : public framework::IPacketHeader {
 public:
  std::int32_t PacketLength() const override { return packet_length_; }
  void SetPacketLength(std::int32_t packetLength) { packet_length_ = packetLength; }
  void Clear() override;

 private:
  std::int32_t packet_length_ = 0;
};

}  // namespace hearth

#pragma once
// An outgoing game-server frame, length field included, built by SendMessage. Made new for every
// send, not pooled.
#include <cstdint>
#include <utility>

#include "engine/bytes.h"
#include "framework/net/packet.h"

namespace hearth {

class BytesPacket final : public framework::Packet {
 public:
  static constexpr std::int32_t kId = 2;
  BytesPacket() = default;
  explicit BytesPacket(engine::Bytes frame) : bytes(std::move(frame)) {}
  std::int32_t Id() const override { return kId; }
  void Clear() override;

  engine::Bytes bytes;
};

}  // namespace hearth

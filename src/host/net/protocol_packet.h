#pragma once
// A received game-server message: the frame's code and its body, unread by the host. Taken from
// the reference pool; both fields are overwritten on reuse, so Clear leaves them.
#include <cstdint>

#include "engine/bytes.h"
#include "framework/net/packet.h"

namespace hearth {

class ProtocolPacket final : public framework::Packet {
 public:
  static constexpr std::int32_t kId = 1;
  std::int32_t Id() const override { return kId; }
  void Clear() override;

  std::int32_t Code = 0;
  engine::Bytes Data;
};

}  // namespace hearth

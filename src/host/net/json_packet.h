#pragma once
// A message as JSON text, for scripts that speak JSON; not on the binary frame path.
#include <cstdint>
#include <string>

#include "framework/net/packet.h"

namespace hearth {

class JsonPacket final : public framework::Packet {
 public:
  static constexpr std::int32_t kId = 1;
  std::int32_t Id() const override { return kId; }
  void Clear() override;

  std::string JsonData;
};

}  // namespace hearth

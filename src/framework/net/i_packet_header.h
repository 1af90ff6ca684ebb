#pragma once
// What a channel helper makes of the header bytes of a frame: how many bytes follow it.
#include <cstdint>

#include "framework/core/reference_pool.h"

namespace hearth::framework {

class IPacketHeader : public IReference {
 public:
  // The number of bytes the channel must read after the header; checked against the channel's
  // limits before anything is allocated for them.
  virtual std::int32_t PacketLength() const = 0;
};

}  // namespace hearth::framework

#pragma once
// Base of the packets a network channel sends and receives. The id picks the packet handlers a
// received packet goes to; packets may come from the reference pool and go back after dispatch.
#include <cstdint>

#include "framework/core/reference_pool.h"

namespace hearth::framework {

class Packet : public IReference {
 public:
  virtual std::int32_t Id() const = 0;
};

}  // namespace hearth::framework

#pragma once
// A number a game puts on an object (in its template or from a script) to tell instances apart;
// the host never reads or writes it.
#include <cstdint>

#include "engine/component.h"

namespace hearth::engine {

class SerialNumber final : public Behaviour {
 public:
  explicit SerialNumber(SceneObject& owner) : Behaviour(owner) {}

  std::int32_t ID = 0;
};

}  // namespace hearth::engine

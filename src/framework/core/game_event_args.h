#pragma once
// Event arguments carried by the event bus. Every class has one fixed id per run, taken from a
// counter the first time the class asks for it, so ids are distinct whatever the class.
#include <atomic>
#include <cstdint>

#include "framework/core/reference_pool.h"

namespace hearth::framework {

class GameEventArgs : public IReference {
 public:
  // The event id the bus dispatches by: the class's EventId.
  virtual std::int32_t Id() const = 0;
};

namespace detail {
std::int32_t NextEventId();
}

// One distinct id per type T for the life of the process.
template <class T>
std::int32_t EventIdOf() {
  static const std::int32_t id = detail::NextEventId();
  return id;
}

}  // namespace hearth::framework

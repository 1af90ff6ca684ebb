#pragma once
// The quality level changed.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>

#include "framework/core/game_event_args.h"

namespace hearth {

class QualityChangeEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<QualityChangeEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  QualityChangeEventArgs& Fill();
  void Clear() override;
};

}  // namespace hearth

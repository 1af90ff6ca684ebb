#pragma once
// Scripts announce that their initialisation is complete.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>

#include "framework/core/game_event_args.h"

namespace hearth {

class LuaInitCompleteEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<LuaInitCompleteEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  void Clear() override;
};

}  // namespace hearth

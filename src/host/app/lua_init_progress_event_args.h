#pragma once
// Scripts report initialisation progress.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>

#include "framework/core/game_event_args.h"

namespace hearth {

class LuaInitProgressEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<LuaInitProgressEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t Progress{0};

  LuaInitProgressEventArgs& Fill(std::int32_t progress);
  void Clear() override;
};

}  // namespace hearth

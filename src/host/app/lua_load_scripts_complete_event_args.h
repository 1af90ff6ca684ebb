#pragma once
// Scripts report one more script loaded.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>

#include "framework/core/game_event_args.h"

namespace hearth {

class LuaLoadScriptsCompleteEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<LuaLoadScriptsCompleteEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t Progress{0};
  std::int32_t MaxProgress{0};

  LuaLoadScriptsCompleteEventArgs& Fill(std::int32_t progress, std::int32_t maxProgress);
  void Clear() override;
};

}  // namespace hearth

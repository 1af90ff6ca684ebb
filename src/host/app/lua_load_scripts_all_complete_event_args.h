#pragma once
// Scripts report every script loaded. Fill and Clear leave Progress as it was.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>

#include "framework/core/game_event_args.h"

namespace hearth {

class LuaLoadScriptsAllCompleteEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<LuaLoadScriptsAllCompleteEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t Progress{0};

  LuaLoadScriptsAllCompleteEventArgs& Fill();
  void Clear() override;
};

}  // namespace hearth

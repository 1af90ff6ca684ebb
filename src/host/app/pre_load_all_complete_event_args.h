#pragma once
// Every preloaded asset is ready. Fill and Clear leave Progress as it was.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <cstdint>

#include "framework/core/game_event_args.h"

namespace hearth {

class PreLoadAllCompleteEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<PreLoadAllCompleteEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t Progress{0};

  PreLoadAllCompleteEventArgs& Fill();
  void Clear() override;
};

}  // namespace hearth

#pragma once
// One preloaded asset is ready.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>

#include "framework/core/game_event_args.h"

namespace hearth {

class PreLoadCompleteEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<PreLoadCompleteEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  std::int32_t Progress{0};
  std::int32_t MaxProgress{0};
  std::string AssetName;
  std::any Asset;

  PreLoadCompleteEventArgs& Fill(std::int32_t progress, std::int32_t maxProgress, std::string assetName, std::any asset);
  void Clear() override;
};

}  // namespace hearth

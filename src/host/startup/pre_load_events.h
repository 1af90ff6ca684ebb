#pragma once
// The preloader's events: one preloaded asset is ready, and every one is. Neither clears its
// fields: they keep their values until the next Fill.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"
#include "host/app/app_events.h"

namespace hearth {

// One preloaded asset is ready.
class PreLoadCompleteEventArgs final : public framework::EventArgs<PreLoadCompleteEventArgs> {
 public:
  std::int32_t Progress{0};
  std::int32_t MaxProgress{0};
  std::string AssetName;
  std::any Asset;

  static auto Fields() {
    return std::tuple{Field(&Self::Progress, "Progress", "assets loaded so far").Kept(),
                      Field(&Self::MaxProgress, "MaxProgress", "assets to load").Kept(),
                      Field(&Self::AssetName, "AssetName", "the asset's full name").Kept(),
                      Field(&Self::Asset, "Asset", "the loaded asset").Kept()};
  }
};

// Every preloaded asset is ready.
class PreLoadAllCompleteEventArgs final : public AllCompleteEventArgs<PreLoadAllCompleteEventArgs> {
};

}  // namespace hearth

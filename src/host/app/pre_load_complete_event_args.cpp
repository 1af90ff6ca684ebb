#include "host/app/pre_load_complete_event_args.h"

#include <utility>

namespace hearth {

PreLoadCompleteEventArgs& PreLoadCompleteEventArgs::Fill(std::int32_t progress, std::int32_t maxProgress, std::string assetName, std::any asset) {
  Progress = progress;
  MaxProgress = maxProgress;
  AssetName = std::move(assetName);
  Asset = std::move(asset);
  return *this;
}

// Nothing to reset: the fields keep their values until the next Fill.
void PreLoadCompleteEventArgs::Clear() {}

}  // namespace hearth

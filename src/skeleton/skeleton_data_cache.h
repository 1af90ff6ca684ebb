#pragma once
// Parsed skeleton files per engine, keyed by the asset they came from: every SkeletonAnimation
// on one asset shares one parse, and a parse goes when its asset is released.
#include <map>
#include <memory>

#include "engine/engine.h"
#include "engine/result.h"
#include "framework/resource/asset.h"
#include "skeleton/skeleton_data.h"

namespace hearth::skeleton {

class SkeletonDataCache {
 public:
  static SkeletonDataCache& Of(engine::Engine& engine);

  // The asset's skeleton, parsed on first use; the failure names the file and the bad field.
  Result<std::shared_ptr<const SkeletonData>> Get(const framework::AssetPtr& asset);
  int size() const { return static_cast<int>(cached_.size()); }

 private:
  struct Cached {
    std::weak_ptr<framework::Asset> asset;
    std::shared_ptr<const SkeletonData> data;
  };
  std::map<const framework::Asset*, Cached> cached_;
};

}  // namespace hearth::skeleton

/*
 * Hands out one shared parse per skeleton asset. Entries are keyed by the asset's address and hold
 * only a weak reference to it, so the cache does not keep an asset alive.
 */
#include "skeleton/skeleton_data_cache.h"

#include <iterator>

#include "skeleton/skeleton_json.h"

namespace hearth::skeleton {

SkeletonDataCache& SkeletonDataCache::Of(engine::Engine& engine) {
  return engine.Context<SkeletonDataCache>();
}

Result<std::shared_ptr<const SkeletonData>> SkeletonDataCache::Get(
    const framework::AssetPtr& asset) {
  if (asset == nullptr) return Fail("no asset");
  if (asset->kind() != framework::AssetKind::Skeleton) {
    return Fail("{} is not a skeleton but a {}", asset->name(),
                framework::AssetKindName(asset->kind()));
  }
  // Released assets may leave their address to a new one; their entries go first.
  std::erase_if(cached_, [](const auto& entry) { return entry.second.asset.expired(); });
  auto it = cached_.find(asset.get());
  if (it != cached_.end()) return it->second.data;
  Result<std::shared_ptr<const SkeletonData>> data = ReadSkeletonData(asset->text(), asset->name());
  // Only a successful parse is stored; an asset that failed is read again on the next call.
  if (data) cached_[asset.get()] = {asset, *data};
  return data;
}

}  // namespace hearth::skeleton

/*
 * Looks up a package's items by id or name and fetches their files through the loader given to
 * SetResourceSource. FindIn serves both the const and the mutable lookup. Until a loader is set,
 * ItemAsset returns what the item already holds and leaves it unmarked, so a later call can still
 * load the file.
 */
#include "uikit/ui_package.h"

namespace hearth::uikit {

UiPackage::UiPackage(std::string id, std::string name, std::vector<PackageItem> items)
    : id_(std::move(id)), name_(std::move(name)), items_(std::move(items)) {}

void UiPackage::SetResourceSource(std::string asset_prefix, ResourceLoader loader) {
  asset_prefix_ = std::move(asset_prefix);
  loader_ = std::move(loader);
}

namespace {

template <class Items>
auto* FindIn(Items& items, std::string_view id_or_name) {
  decltype(&items.front()) found = nullptr;
  for (auto& item : items) {
    // An id match returns at once, even after an earlier name match; the first name match counts
    // only when no id fits.
    if (item.id == id_or_name) return &item;
    if (found == nullptr && item.name == id_or_name) found = &item;
  }
  return found;
}

framework::AssetKind ItemKind(const PackageItem& item) {
  if (item.type == ItemType::Sound) return framework::AssetKind::AudioClip;
  if (item.type == ItemType::Object && item.object.kind == ObjectKind::Image) {
    return framework::AssetKind::Texture;
  }
  return framework::AssetKind::Text;
}

}  // namespace

const PackageItem* UiPackage::FindItem(std::string_view id_or_name) const {
  return FindIn(items_, id_or_name);
}

std::shared_ptr<framework::Asset> UiPackage::ItemAsset(std::string_view id_or_name) {
  PackageItem* item = FindIn(items_, id_or_name);
  if (item == nullptr || item->file.empty()) return nullptr;
  if (!item->asset_requested && loader_) {
    // Marked before the load, so a loader that returns null is not asked again for this item.
    item->asset_requested = true;
    auto dot = item->file.rfind('.');
    // "a.b.png" splits at the last dot into "a.b" and ".png"; without a dot the extension is
    // empty.
    std::string stem = dot == std::string::npos ? item->file : item->file.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : item->file.substr(dot);
    item->asset = loader_(asset_prefix_ + stem, extension, ItemKind(*item), item->destroy);
  }
  return item->asset;
}

}  // namespace hearth::uikit

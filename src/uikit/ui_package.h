#pragma once
// A loaded UI package: its id and name, its items, the asset-name prefix and the loader that
// fetches the items' files. An item's asset is loaded on first use and kept with the package.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resource/asset.h"
#include "uikit/object_description.h"

namespace hearth::uikit {

// What the package does with a loaded asset when it lets it go: nothing (the asset belongs to
// someone else), destroy it, or unload it.
enum class DestroyMethod { None, Destroy, Unload };

// name is the asset prefix plus the file's stem, extension includes the dot (".png"), kind is
// what the package expects (a texture for images, an audio clip for sounds, else text). The
// loader sets destroy to how the package must release the asset.
using ResourceLoader = std::function<std::shared_ptr<framework::Asset>(
    const std::string& name, const std::string& extension, framework::AssetKind kind,
    DestroyMethod& destroy)>;

// What an item is: an object to build, a sound (its file is an audio clip), or a bitmap font.
enum class ItemType { Object, Sound, Font };

// A font drawn from pictures; text formats name it by its item URL. Shared by every text that
// uses it, so a change of size shows in all of them.
struct BitmapFont {
  int size = 0;
};

struct PackageItem {
  std::string id;
  std::string name;
  std::string file;  // empty for items without a file of their own
  ItemType type = ItemType::Object;
  ObjectDescription object;                 // objects only
  std::shared_ptr<BitmapFont> bitmap_font;  // fonts only
  std::shared_ptr<framework::Asset> asset;
  DestroyMethod destroy = DestroyMethod::None;
  bool asset_requested = false;
};

class UiPackage {
 public:
  UiPackage(std::string id, std::string name, std::vector<PackageItem> items);

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::vector<PackageItem>& items() const { return items_; }
  const std::string& asset_prefix() const { return asset_prefix_; }
  void SetResourceSource(std::string asset_prefix, ResourceLoader loader);

  // Looked up by item id first, then by item name; nullptr when absent.
  const PackageItem* FindItem(std::string_view id_or_name) const;
  // The item's file through the loader, loaded once; nullptr without a file or on failure.
  std::shared_ptr<framework::Asset> ItemAsset(std::string_view id_or_name);

 private:
  std::string id_;
  std::string name_;
  std::vector<PackageItem> items_;
  std::string asset_prefix_;
  ResourceLoader loader_;
};

}  // namespace hearth::uikit

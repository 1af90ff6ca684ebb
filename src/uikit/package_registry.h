#pragma once
// The loaded UI packages by id: adds them from description bytes, removes them, creates objects
// from their items and finds an item's asset by its "ui://package/item" URL.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/ui_object.h"
#include "uikit/ui_package.h"

namespace hearth::uikit {

class PackageRegistry {
 public:
  static constexpr std::string_view kUrlScheme = "ui://";

  // Throws PackageError for a malformed description or an id already added. source names the
  // description in messages (usually its asset name).
  UiPackage& AddPackage(std::span<const std::uint8_t> description, const std::string& source,
                        std::string asset_prefix, ResourceLoader loader);
  // Objects already created stay alive; only the package and its cached assets go.
  bool RemovePackage(std::string_view id);
  void RemoveAllPackages() { packages_.clear(); }

  UiPackage* GetById(std::string_view id) const;
  UiPackage* GetByName(std::string_view name) const;
  const std::vector<std::unique_ptr<UiPackage>>& packages() const { return packages_; }

  // Toolkit-wide settings the host reads: the font text fields use when their format names
  // none, and the sound (an asset URL or name) played when any button is clicked.
  const std::string& default_font() const { return default_font_; }
  void set_default_font(std::string font) { default_font_ = std::move(font); }
  const std::string& button_sound() const { return button_sound_; }
  void set_button_sound(std::string sound) { button_sound_ = std::move(sound); }

  // A new object tree owned by the caller, or nullptr for an unknown package or item, or an
  // item that is no object (a sound or a font). Its lists make their items through this
  // registry, which must outlive their use of it.
  std::shared_ptr<UiObject> CreateObject(std::string_view package_name, std::string_view item_name);
  std::shared_ptr<UiObject> CreateObjectFromUrl(std::string_view url);
  // The package (by name or id) and the item (by id or name) of a "ui://package/item" URL.
  const PackageItem* FindItemByUrl(std::string_view url) const;
  // Sounds load as audio clips, images as textures.
  std::shared_ptr<framework::Asset> GetItemAssetByUrl(std::string_view url);
  // The bitmap font a text format names by its item URL, or nullptr for any other font.
  std::shared_ptr<BitmapFont> GetBitmapFont(std::string_view url) const;

 private:
  struct UrlParts {
    UiPackage* package = nullptr;
    std::string_view item;
  };
  UrlParts SplitUrl(std::string_view url) const;
  std::shared_ptr<UiObject> Built(std::shared_ptr<UiObject> object);
  void AttachListFactories(UiObject& object);

  std::vector<std::unique_ptr<UiPackage>> packages_;
  std::string default_font_;
  std::string button_sound_;
};

}  // namespace hearth::uikit

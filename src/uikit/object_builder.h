#pragma once
// Turns a package item's description into a live object tree, instantiating the items its
// objects name by src and giving images (and buttons' state images) the textures the
// package's loader returns.
#include <memory>
#include <optional>
#include <string>

#include "uikit/ui_object.h"
#include "uikit/ui_package.h"

namespace hearth::uikit {

class ObjectBuilder {
 public:
  explicit ObjectBuilder(UiPackage& package) : package_(package) {}

  std::shared_ptr<UiObject> BuildItem(const PackageItem& item);

 private:
  std::shared_ptr<UiObject> Build(const ObjectDescription& description);
  std::shared_ptr<UiObject> Instantiate(const ObjectDescription& description);
  static std::shared_ptr<UiObject> MakeObject(ObjectKind kind);
  void ApplyPlacement(const ObjectDescription& description, UiObject& object);
  void ApplyContent(const ObjectDescription& description, const std::string& file_item,
                    UiObject& object);
  void ApplyLook(const LookDescription& look, UiObject& object);
  std::shared_ptr<const framework::Texture> ImageOf(const std::string& item);
  std::optional<Scale9Grid> GridOf(const std::string& item) const;
  void AddParts(const ObjectDescription& description, UiObject& object);

  UiPackage& package_;
};

}  // namespace hearth::uikit

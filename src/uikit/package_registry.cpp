#include "uikit/package_registry.h"

#include <algorithm>

#include "uikit/object_builder.h"
#include "uikit/package_error.h"
#include "uikit/package_parser.h"
#include "uikit/ui_list.h"

namespace hearth::uikit {
UiPackage& PackageRegistry::AddPackage(std::span<const std::uint8_t> description,
                                       const std::string& source, std::string asset_prefix,
                                       ResourceLoader loader) {
  auto package = PackageParser::Parse(description, source);
  if (GetById(package->id()) != nullptr) {
    throw PackageError("UI package {}: id: a package with this id is already added", source);
  }
  package->SetResourceSource(std::move(asset_prefix), std::move(loader));
  packages_.push_back(std::move(package));
  return *packages_.back();
}

bool PackageRegistry::RemovePackage(std::string_view id) {
  auto it = std::find_if(packages_.begin(), packages_.end(),
                         [id](const auto& package) { return package->id() == id; });
  if (it == packages_.end()) return false;
  packages_.erase(it);
  return true;
}

std::shared_ptr<UiObject> PackageRegistry::Built(std::shared_ptr<UiObject> object) {
  AttachListFactories(*object);
  return object;
}

void PackageRegistry::AttachListFactories(UiObject& object) {
  auto* component = dynamic_cast<UiComponent*>(&object);
  if (component == nullptr) return;
  if (auto* list = dynamic_cast<UiList*>(component)) {
    list->set_item_factory([this](const std::string& url) { return CreateObjectFromUrl(url); });
  }
  for (int i = 0; i < component->child_count(); ++i) {
    if (auto child = component->GetChildAt(i).get()) AttachListFactories(*child);
  }
}

UiPackage* PackageRegistry::GetById(std::string_view id) const {
  for (const auto& package : packages_) {
    if (package->id() == id) return package.get();
  }
  return nullptr;
}

UiPackage* PackageRegistry::GetByName(std::string_view name) const {
  for (const auto& package : packages_) {
    if (package->name() == name) return package.get();
  }
  return nullptr;
}

std::shared_ptr<UiObject> PackageRegistry::CreateObject(std::string_view package_name,
                                                        std::string_view item_name) {
  UiPackage* package = GetByName(package_name);
  if (package == nullptr) return nullptr;
  const PackageItem* item = package->FindItem(item_name);
  if (item == nullptr || item->type != ItemType::Object) return nullptr;
  return Built(ObjectBuilder(*package).BuildItem(*item));
}

PackageRegistry::UrlParts PackageRegistry::SplitUrl(std::string_view url) const {
  if (!url.starts_with(kUrlScheme)) return {};
  url.remove_prefix(kUrlScheme.size());
  auto slash = url.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view package_key = url.substr(0, slash);
  UiPackage* package = GetByName(package_key);
  if (package == nullptr) package = GetById(package_key);
  return {package, url.substr(slash + 1)};
}

std::shared_ptr<UiObject> PackageRegistry::CreateObjectFromUrl(std::string_view url) {
  UrlParts parts = SplitUrl(url);
  if (parts.package == nullptr) return nullptr;
  const PackageItem* item = parts.package->FindItem(parts.item);
  if (item == nullptr || item->type != ItemType::Object) return nullptr;
  return Built(ObjectBuilder(*parts.package).BuildItem(*item));
}

const PackageItem* PackageRegistry::FindItemByUrl(std::string_view url) const {
  UrlParts parts = SplitUrl(url);
  return parts.package == nullptr ? nullptr : parts.package->FindItem(parts.item);
}

std::shared_ptr<framework::Asset> PackageRegistry::GetItemAssetByUrl(std::string_view url) {
  UrlParts parts = SplitUrl(url);
  return parts.package == nullptr ? nullptr : parts.package->ItemAsset(parts.item);
}

std::shared_ptr<BitmapFont> PackageRegistry::GetBitmapFont(std::string_view url) const {
  const PackageItem* item = FindItemByUrl(url);
  return item == nullptr ? nullptr : item->bitmap_font;
}

}  // namespace hearth::uikit

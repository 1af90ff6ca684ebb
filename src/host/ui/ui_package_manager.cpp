/*
 * Counts the holders of each toolkit package by name and registers or removes the package at the
 * first and last holder. AddPackage and RemovePackage must be paired by callers, and both work on
 * PackagePool. Button sounds and new objects are passed on to the registry of the engine's stage.
 */
#include "host/ui/ui_package_manager.h"

#include "host/ui/button_sound.h"
#include "uikit/package_error.h"
#include "uikit/package_registry.h"
#include "uikit/stage.h"

namespace hearth {

namespace {
constexpr const char* kDescriptionSuffix = "_fui";
}  // namespace

UIPackageManager::RefPackage::RefPackage(uikit::UiPackage* package)
    : package(package), id_(package != nullptr ? package->id() : std::string()) {}

uikit::PackageRegistry& UIPackageManager::registry() {
  return uikit::Stage::Of(engine()).packages();
}

uikit::UiPackage* UIPackageManager::AddPackage(std::span<const std::uint8_t> dese,
                                               const std::string& PackageName,
                                               uikit::ResourceLoader loadResource) {
  if (auto it = PackagePool.find(PackageName); it != PackagePool.end()) {
    it->second.AddRef();
    return it->second.package;
  }
  uikit::UiPackage* package = nullptr;
  // For the name "Login" the toolkit gets "Login_fui" for the description and "Login" as the
  // prefix. A refused description returns before the pool is touched, so a later call may try the
  // same name again.
  try {
    package = &registry().AddPackage(dese, PackageName + kDescriptionSuffix, PackageName,
                                     std::move(loadResource));
  } catch (const uikit::PackageError& e) {
    engine().log().Error("UIPackageManager.AddPackage: {}", e.what());
    return nullptr;
  }
  PackagePool.emplace(PackageName, RefPackage(package));
  return package;
}

void UIPackageManager::RemovePackage(const std::string& PackageName) {
  auto it = PackagePool.find(PackageName);
  if (it == PackagePool.end()) return;
  it->second.SubRef();
  // Two AddPackage calls for one name give refcount 2: the first removal stops here at 1, the
  // second reaches 0 and goes on.
  if (it->second.refcount > 0) return;
  registry().RemovePackage(it->second.id());
  // Erased last, because the id passed to the registry lives inside this entry.
  PackagePool.erase(it);
}

void UIPackageManager::SetButtonSound(const std::string& url) {
  registry().set_button_sound(GetButtonSound(url) ? url : std::string());
  InstallButtonSound(engine());
}

framework::AssetPtr UIPackageManager::GetButtonSound(const std::string& url) {
  // An unknown url and a url of another kind of asset both give null, which is how SetButtonSound
  // tells that there is no clip to play.
  framework::AssetPtr asset = registry().GetItemAssetByUrl(url);
  if (asset && asset->kind() == framework::AssetKind::AudioClip) return asset;
  return nullptr;
}

std::shared_ptr<uikit::UiObject> UIPackageManager::CreateObject(const std::string& pkgName,
                                                                const std::string& resName) {
  return registry().CreateObject(pkgName, resName);
}

void UIPackageManager::OnDestroy() {
  // Each package is removed once whatever its refcount, since no holder outlasts the manager.
  for (const auto& [name, entry] : PackagePool) registry().RemovePackage(entry.id());
  PackagePool.clear();
}

}  // namespace hearth

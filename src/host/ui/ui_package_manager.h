#pragma once
// UIPackageManager: keeps each UI package in the toolkit exactly as long as something holds it,
// counting holders per package name. Owns the pool of counted entries; the packages themselves
// belong to the toolkit's package registry. Reached through
// ClientApp::Component<UIPackageManager>().
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "framework/core/framework_component.h"
#include "framework/resource/asset.h"
#include "uikit/ui_object.h"
#include "uikit/ui_package.h"

namespace hearth {

namespace uikit {
class PackageRegistry;
}

class UIPackageManager final : public framework::FrameworkComponent {
 public:
  // One registered package and the number of its holders.
  class RefPackage {
   public:
    explicit RefPackage(uikit::UiPackage* package);

    void AddRef() { ++refcount; }
    void SubRef() { --refcount; }
    // The toolkit's id of the package, kept apart so removal never reads a package that is gone.
    const std::string& id() const { return id_; }

    uikit::UiPackage* package;
    std::int32_t refcount = 1;

   private:
    std::string id_;
  };

  explicit UIPackageManager(engine::SceneObject& owner) : FrameworkComponent(owner) {}
  std::string_view type_name() const override { return "UIPackageManager"; }

  // By package name, exact and case-sensitive.
  std::map<std::string, RefPackage> PackagePool;

  // A registered name gains a holder and keeps its first package: the new description and
  // loader are not used. Otherwise the toolkit adds the package under the prefix PackageName.
  // nullptr (logged) when the toolkit refuses the description.
  uikit::UiPackage* AddPackage(std::span<const std::uint8_t> dese, const std::string& PackageName,
                               uikit::ResourceLoader loadResource);
  // Drops one holder; the last one removes the package from the toolkit. Unknown names do
  // nothing.
  void RemovePackage(const std::string& PackageName);
  // The toolkit's button-click sound becomes the audio clip at `url`, or none when `url` names
  // no audio clip.
  void SetButtonSound(const std::string& url);
  framework::AssetPtr GetButtonSound(const std::string& url);
  // A new object owned by the caller, or nullptr for an unknown package or resource.
  std::shared_ptr<uikit::UiObject> CreateObject(const std::string& pkgName,
                                                const std::string& resName);

  // The engine quits before it destroys: the pool empties without touching the toolkit.
  void OnApplicationQuit() override { PackagePool.clear(); }
  void OnDestroy() override;

 private:
  uikit::PackageRegistry& registry();
};

}  // namespace hearth

#pragma once
// UIPackageHandle: how scripts hold a toolkit package (UIAssets.Package, RefPackage.package,
// AddPackage). It keeps the package's id and looks the package up in the engine's registry at
// each use, so it reads as gone once the package is removed instead of dangling.
#include <string>

#include "uikit/ui_package.h"

namespace hearth::engine {
class Engine;
}

namespace hearth {

class UIPackageHandle {
 public:
  UIPackageHandle(engine::Engine& engine, const uikit::UiPackage& package)
      : engine_(&engine), id_(package.id()) {}

  // The package, or nullptr once the toolkit no longer has it.
  uikit::UiPackage* get() const;
  bool IsNull() const { return get() == nullptr; }
  const std::string& id() const { return id_; }
  // The package's own name; empty once it is gone.
  std::string name() const;
  bool operator==(const UIPackageHandle& other) const {
    return engine_ == other.engine_ && id_ == other.id_;
  }

 private:
  engine::Engine* engine_;
  std::string id_;
};

}  // namespace hearth

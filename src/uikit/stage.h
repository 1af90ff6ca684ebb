#pragma once
// The toolkit's state for one engine: the root every window hangs from and the loaded packages.
// Reached through Stage::Of(engine); it lives as long as the engine.
#include <memory>

#include "engine/engine.h"
#include "uikit/package_registry.h"
#include "uikit/ui_root.h"

namespace hearth::uikit {

class Stage {
 public:
  static Stage& Of(engine::Engine& engine) { return engine.Context<Stage>(); }

  UiRoot& root() { return *root_; }
  PackageRegistry& packages() { return packages_; }

 private:
  std::shared_ptr<UiRoot> root_ = std::make_shared<UiRoot>();
  PackageRegistry packages_;
};

}  // namespace hearth::uikit

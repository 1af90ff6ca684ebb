/*
 * Resolves a package by id on every call; name() goes through get(), so both reflect the
 * registry's present state.
 */
#include "host/ui/ui_package_handle.h"

#include "uikit/stage.h"

namespace hearth {

uikit::UiPackage* UIPackageHandle::get() const {
  return uikit::Stage::Of(*engine_).packages().GetById(id_);
}

std::string UIPackageHandle::name() const {
  const uikit::UiPackage* package = get();
  return package != nullptr ? package->name() : std::string();
}

}  // namespace hearth

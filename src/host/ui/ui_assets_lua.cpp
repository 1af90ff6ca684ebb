/*
 * Exposes the package holder to scripts, with its name, asset lists, registered package and asset
 * lookup. Two helpers adapt what does not map directly: one translates an engine type name into an
 * asset kind, the other wraps the toolkit's package in a handle.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "host/ui/ui_assets.h"
#include "host/ui/ui_lua.h"
#include "host/ui/ui_package_handle.h"
#include "lua/class.h"

namespace hearth {

namespace {
using framework::AssetPtr;

// An unknown type name gives a null asset, the same answer as a name that is not found, so a
// script cannot tell the two apart.
AssetPtr Get(const UIAssets& assets, const std::string& type, const std::string& name) {
  const std::optional<framework::AssetKind> kind = UIAssets::KindNamed(type);
  return kind ? assets.GetAsset(*kind, name) : nullptr;
}

// A new handle is built on each read from the package's current state. The result is empty before
// registration, after the object's destruction, or once the toolkit no longer has the package.
std::optional<UIPackageHandle> PackageOf(const UIAssets& assets) {
  const uikit::UiPackage* package = assets.Package();
  if (package == nullptr) return std::nullopt;
  return UIPackageHandle(assets.engine(), *package);
}
}  // namespace

void RegisterUIAssetsScript(lua::State& state, engine::Engine&) {
  lua::Class<UIAssets>(state, "UIAssets",
                       "A window's UI package on its object template; registers it while the "
                       "object lives")
      .Base<engine::Behaviour>()
      .Field("PackageName", &UIAssets::PackageName,
             "the registered name, and the prefix of the description's name (PackageName_fui)")
      .Field("AllBytes", &UIAssets::AllBytes, "the text assets (the package description)")
      .Field("AllTexture2D", &UIAssets::AllTexture2D, "the package's textures")
      .Field("AllAudioClip", &UIAssets::AllAudioClip, "the package's sounds")
      .Property("Package", &PackageOf, "the package this holder registered, or nil")
      .Method("GetAsset", &Get, {"type", "AssetName"},
              "the first asset of that name in the list of the type (\"TextAsset\", \"Texture\" or "
              "\"Texture2D\", \"AudioClip\"), or nil");
}

}  // namespace hearth

/*
 * Turns asset names from object templates into loaded assets, choosing the resource manager or the
 * built-in resources by the name's prefix. Content assets are recorded as they load, and Release
 * later unloads each recorded one. Load reports a failure in the log and returns null, so callers
 * get no error value to pass on.
 */
#include "host/ui/template_assets.h"

#include "engine/engine.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/resource_component.h"

namespace hearth {

Result<framework::AssetPtr> TemplateAssets::LoadContent(engine::Engine& engine,
                                                        const std::string& name) {
  auto* resources = framework::GetComponent<framework::ResourceComponent>(engine);
  if (resources == nullptr) return Fail("no resource manager in the start scene");
  Result<framework::AssetPtr> asset = resources->LoadAssetNow(name);
  // Recorded before the kind is checked, so an asset that Load then rejects is still unloaded by
  // Release. Loading a name twice records it twice, which gives one unload per load.
  if (asset) content_.push_back(*asset);
  return asset;
}

framework::AssetPtr TemplateAssets::Load(engine::Engine& engine, const std::string& name,
                                         framework::AssetKind kind, std::string_view field) {
  Result<framework::AssetPtr> asset =
      name.starts_with(kContentPrefix) ? LoadContent(engine, name)
                                       : framework::BuiltinResources::Of(engine).Load(name, kind);
  // LoadAssetNow takes no kind, unlike the built-in lookup, so a content asset's kind can be
  // compared only after loading.
  if (asset && name.starts_with(kContentPrefix) && (*asset)->kind() != kind) {
    asset = Fail("it is not of the kind {}", framework::AssetKindName(kind));
  }
  if (!asset) {
    engine.log().Error("{}: cannot load '{}': {}", field, name, asset.error());
    return nullptr;
  }
  return *asset;
}

std::vector<framework::AssetPtr> TemplateAssets::LoadAll(engine::Engine& engine,
                                                         const std::vector<std::string>& names,
                                                         framework::AssetKind kind,
                                                         std::string_view field) {
  std::vector<framework::AssetPtr> assets;
  for (const std::string& name : names) {
    // Failed names leave no gap: if the second of three fails, the third lands at index 1.
    if (framework::AssetPtr asset = Load(engine, name, kind, field)) assets.push_back(asset);
  }
  return assets;
}

void TemplateAssets::Release(engine::Engine& engine) {
  auto* resources = framework::GetComponent<framework::ResourceComponent>(engine);
  if (resources != nullptr) {
    for (const framework::AssetPtr& asset : content_) resources->UnloadAsset(asset);
  }
  // Emptied so that a second Release does not unload the same assets again.
  content_.clear();
}

}  // namespace hearth

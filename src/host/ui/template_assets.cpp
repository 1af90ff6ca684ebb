#include "host/ui/template_assets.h"

#include "engine/engine.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/resource_component.h"

namespace hearth {

namespace {
constexpr const char* kCannotLoad = ": cannot load '";
constexpr const char* kNoResourceManager = "no resource manager in the start scene";
constexpr const char* kWrongKind = "it is not of the kind ";
}  // namespace

framework::AssetPtr TemplateAssets::LoadContent(engine::Engine& engine, const std::string& name,
                                                std::string& error) {
  auto* resources = framework::GetComponent<framework::ResourceComponent>(engine);
  if (resources == nullptr) {
    error = kNoResourceManager;
    return nullptr;
  }
  framework::AssetPtr asset = resources->LoadAssetNow(name, error);
  if (asset) content_.push_back(asset);
  return asset;
}

framework::AssetPtr TemplateAssets::Load(engine::Engine& engine, const std::string& name,
                                         framework::AssetKind kind, std::string_view field) {
  std::string error;
  framework::AssetPtr asset;
  if (name.starts_with(kContentPrefix)) {
    asset = LoadContent(engine, name, error);
    if (asset && asset->kind() != kind) {
      error = kWrongKind + std::string(framework::AssetKindName(kind));
      asset = nullptr;
    }
  } else {
    asset = framework::BuiltinResources::Of(engine).Load(name, kind, error);
  }
  if (!asset) engine.log().Error(std::string(field) + kCannotLoad + name + "': " + error);
  return asset;
}

std::vector<framework::AssetPtr> TemplateAssets::LoadAll(engine::Engine& engine,
                                                         const std::vector<std::string>& names,
                                                         framework::AssetKind kind,
                                                         std::string_view field) {
  std::vector<framework::AssetPtr> assets;
  for (const std::string& name : names) {
    if (framework::AssetPtr asset = Load(engine, name, kind, field)) assets.push_back(asset);
  }
  return assets;
}

void TemplateAssets::Release(engine::Engine& engine) {
  auto* resources = framework::GetComponent<framework::ResourceComponent>(engine);
  if (resources != nullptr) {
    for (const framework::AssetPtr& asset : content_) resources->UnloadAsset(asset);
  }
  content_.clear();
}

}  // namespace hearth

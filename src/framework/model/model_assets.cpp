/*
 * Turns an asset name into a loaded model, animation clip or timeline. LoadNamedAsset picks the
 * source by the name's prefix and checks the kind; LoadModelAsset then takes the model the asset
 * carries, or decodes it here when it carries none, reading the buffers it refers to from the same
 * folder. Assets taken on the way go back through ReleaseModelAsset, except the one a successful
 * LoadModelAsset hands to its caller. The resolver's callbacks keep the shared clip or timeline
 * and give the asset back before they return.
 */
#include "framework/model/model_assets.h"

#include <map>

#include "engine/engine.h"
#include "engine/model/gltf_loader.h"
#include "framework/core/framework_component.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework {

namespace {
constexpr std::string_view kModelContentPrefix = "Assets/";

// Models decoded here (those with adjacent buffers), while someone still holds them.
struct ModelDecodeCache {
  // Keyed by asset name. An expired entry stays until the next successful decode of that name
  // overwrites it.
  std::map<std::string, std::weak_ptr<const engine::ModelData>, std::less<>> models;
};

Result<AssetPtr> LoadNamedAsset(engine::Engine& engine, const std::string& name, AssetKind kind) {
  Result<AssetPtr> asset;
  if (name.starts_with(kModelContentPrefix)) {
    auto* resources = GetComponent<ResourceComponent>(engine);
    if (resources == nullptr) return Fail("no resource manager for '{}'", name);
    asset = resources->LoadAssetNow(name);
  } else {
    asset = BuiltinResources::Of(engine).Load(name, kind);
  }
  if (!asset) return asset;
  // The reference goes back before the failure is returned, so callers have something to release
  // only on success.
  if ((*asset)->kind() != kind) {
    ReleaseModelAsset(engine, *asset);
    return Fail("'{}' is not of the kind {}", name, AssetKindName(kind));
  }
  return asset;
}

Result<std::shared_ptr<const engine::ModelData>> DecodeWithNeighbours(engine::Engine& engine,
                                                                      const Asset& asset) {
  auto& cache = engine.Context<ModelDecodeCache>();
  if (auto it = cache.models.find(asset.name()); it != cache.models.end()) {
    if (auto model = it->second.lock()) return model;
  }
  // Keeps the trailing slash: "Assets/Hero/hero.gltf" gives "Assets/Hero/". A name without a slash
  // gives an empty folder, since npos + 1 wraps to 0.
  const std::string folder = asset.name().substr(0, asset.name().rfind('/') + 1);
  engine::ModelFileReader reader = [&engine,
                                    &folder](const std::string& uri) -> Result<engine::Bytes> {
    // The URI is appended to the folder as plain text, so any ".." is refused, even within a file
    // name such as "a..b.bin".
    if (uri.find("..") != std::string::npos || uri.starts_with("/")) {
      return Fail("'{}' leaves the model's folder", uri);
    }
    Result<AssetPtr> neighbour = LoadNamedAsset(engine, folder + uri, AssetKind::RawBytes);
    // The mismatch is recognised by the wording of LoadNamedAsset's error, so the two texts must
    // stay in step. A buffer that is stored as text is then loaded again under that kind.
    if (!neighbour && neighbour.error().find("is not of the kind") != std::string::npos) {
      neighbour = LoadNamedAsset(engine, folder + uri, AssetKind::Text);
    }
    if (!neighbour) return Fail(neighbour.error());
    engine::Bytes bytes = (*neighbour)->bytes();
    ReleaseModelAsset(engine, *neighbour);
    return bytes;
  };
  auto model = engine::LoadGltf(asset.name(), asset.bytes(), reader);
  // Only a successful decode is remembered; a failed one is tried again on the next load.
  if (model) cache.models[asset.name()] = *model;
  return model;
}
}  // namespace

Result<LoadedModel> LoadModelAsset(engine::Engine& engine, const std::string& name) {
  Result<AssetPtr> asset = LoadNamedAsset(engine, name, AssetKind::Model);
  if (!asset) return Fail(asset.error());
  LoadedModel loaded{*asset, (*asset)->model()};
  if (!loaded.model) {
    auto model = DecodeWithNeighbours(engine, **asset);
    if (!model) {
      ReleaseModelAsset(engine, *asset);
      return Fail(model.error());
    }
    loaded.model = *model;
  }
  return loaded;
}

void ReleaseModelAsset(engine::Engine& engine, const AssetPtr& asset) {
  // Null and built-in assets are ignored, so callers can pass whatever they loaded without knowing
  // its source.
  if (!asset || !asset->name().starts_with(kModelContentPrefix)) return;
  if (auto* resources = GetComponent<ResourceComponent>(engine)) resources->UnloadAsset(asset);
}

engine::AnimationAssetResolver MakeAnimationAssetResolver() {
  engine::AnimationAssetResolver resolver;
  resolver.clip = [](engine::Engine& engine, const std::string& model_name,
                     const std::string& clip_name) -> std::shared_ptr<const engine::AnimationClip> {
    Result<LoadedModel> loaded = LoadModelAsset(engine, model_name);
    if (!loaded) {
      engine.log().Error("Animator: cannot load the model '{}': {}", model_name, loaded.error());
      return nullptr;
    }
    auto clip = loaded->model->FindAnimation(clip_name);
    ReleaseModelAsset(engine, loaded->asset);  // the clip is shared, not the asset
    if (!clip)
      engine.log().Error("Animator: the model '{}' has no clip '{}'", model_name, clip_name);
    return clip;
  };
  resolver.playable = [](engine::Engine& engine,
                         const std::string& name) -> std::shared_ptr<engine::PlayableAsset> {
    Result<AssetPtr> asset = LoadNamedAsset(engine, name, AssetKind::Timeline);
    if (!asset) {
      engine.log().Error("PlayableDirector: cannot load '{}': {}", name, asset.error());
      return nullptr;
    }
    auto timeline = (*asset)->timeline();
    ReleaseModelAsset(engine, *asset);
    return timeline;
  };
  return resolver;
}

}  // namespace hearth::framework

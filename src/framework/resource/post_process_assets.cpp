/*
 * Fetches a post-processing profile by name and hands out a private copy. The name's prefix picks
 * the source; the resolver wraps the same load for templates and turns a failure into a log line
 * and a null profile.
 */
#include "framework/resource/post_process_assets.h"

#include "engine/engine.h"
#include "framework/core/framework_component.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework {

namespace {
constexpr std::string_view kPostContentPrefix = "Assets/";
}  // namespace

Result<std::shared_ptr<engine::PostProcessProfile>> LoadPostProcessProfileCopy(
    engine::Engine& engine, const std::string& name) {
  const bool content = name.starts_with(kPostContentPrefix);
  // Stays null for built-in names, which therefore load without a resource manager; the uses below
  // are guarded by content.
  ResourceComponent* resources = content ? GetComponent<ResourceComponent>(engine) : nullptr;
  if (content && resources == nullptr) return Fail("no resource manager for '{}'", name);
  Result<AssetPtr> asset =
      content ? resources->LoadAssetNow(name)
              : BuiltinResources::Of(engine).Load(name, AssetKind::PostProcessProfile);
  if (!asset) return Fail(asset.error());
  // Null when the asset is of another kind. That is reported only after the unload, so the
  // reference taken by LoadAssetNow is given back in that case too.
  const engine::PostProcessProfile* cached = (*asset)->post_process_profile();
  std::shared_ptr<engine::PostProcessProfile> copy =
      cached != nullptr ? std::make_shared<engine::PostProcessProfile>(*cached) : nullptr;
  // Comes after the copy, because cached points into the asset.
  if (content) resources->UnloadAsset(*asset);
  if (!copy)
    return Fail("'{}' is not of the kind {}", name, AssetKindName(AssetKind::PostProcessProfile));
  return copy;
}

engine::PostProcessAssetResolver MakePostProcessAssetResolver() {
  engine::PostProcessAssetResolver resolver;
  resolver.profile = [](engine::Engine& engine,
                        const std::string& name) -> std::shared_ptr<engine::PostProcessProfile> {
    auto copy = LoadPostProcessProfileCopy(engine, name);
    if (!copy) {
      engine.log().Error("PostProcessVolume: cannot load the profile '{}': {}", name, copy.error());
      return nullptr;
    }
    return *copy;
  };
  return resolver;
}

}  // namespace hearth::framework

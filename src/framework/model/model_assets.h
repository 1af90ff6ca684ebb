#pragma once
// Models and timelines by asset name, for the fields of templates: names beginning with
// "Assets/" come from the resource manager, others are built-in resources. A held asset keeps
// its decoded model, so instances of one model share a single decode.
#include <memory>
#include <string>

#include "engine/animation/animation_types.h"
#include "engine/model/model_data.h"
#include "engine/result.h"
#include "framework/resource/asset.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::framework {

struct LoadedModel {
  AssetPtr asset;  // give back with ReleaseModelAsset
  std::shared_ptr<const engine::ModelData> model;
};

// Loads the asset (one reference) and its model; a model whose buffers are adjacent assets has
// them loaded beside it.
Result<LoadedModel> LoadModelAsset(engine::Engine& engine, const std::string& name);
void ReleaseModelAsset(engine::Engine& engine, const AssetPtr& asset);

// The resolver the animation fields of templates use (model clips, timeline assets).
engine::AnimationAssetResolver MakeAnimationAssetResolver();

}  // namespace hearth::framework

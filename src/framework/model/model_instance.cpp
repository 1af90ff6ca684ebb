/*
 * Ties a model asset to the scene object its nodes are built under: set_model loads the data,
 * Awake builds the tree once, and FindNode maps a path to one of the built nodes.
 */
#include "framework/model/model_instance.h"

#include "engine/engine.h"
#include "framework/model/model_assets.h"

namespace hearth::framework {

ModelInstance::~ModelInstance() {
  Release();
}

void ModelInstance::Release() {
  if (asset_) ReleaseModelAsset(engine(), asset_);
  // After the reset a second call does nothing, which matters because OnDestroy and the destructor
  // both come here.
  asset_.reset();
}

void ModelInstance::set_model(std::string name) {
  Release();
  data_.reset();
  model_name_ = std::move(name);
  if (model_name_.empty()) return;
  Result<LoadedModel> loaded = LoadModelAsset(engine(), model_name_);
  if (!loaded) {
    engine().log().Error("ModelInstance.model: cannot load '{}': {}", model_name_, loaded.error());
    return;
  }
  asset_ = loaded->asset;
  data_ = loaded->model;
  // Awake may already have run and returned for lack of data, so a model that arrives later is
  // built from here.
  if (awoken() && !built_) Awake();
}

void ModelInstance::Awake() {
  if (built_ || !data_) return;
  built_ = true;
  nodes_ = engine::BuildModel(data_, scene_object(), defaultState);
}

engine::Transform* ModelInstance::FindNode(std::string_view path) const {
  if (!data_) return nullptr;
  const int index = data_->FindNode(path);
  // Before the tree is built there are no nodes, so even a path the model knows gives null.
  return index >= 0 && index < static_cast<int>(nodes_.nodes.size()) ? nodes_.nodes[index]
                                                                     : nullptr;
}

}  // namespace hearth::framework

#pragma once
// "ModelInstance": puts a model asset's node tree under its object when it wakes (renderers
// with materials and bones, an Animator with one state per clip). It holds the asset while it
// lives, so the decoded model stays cached for other instances.
#include <string>

#include "engine/component.h"
#include "engine/model/model_builder.h"
#include "framework/resource/asset.h"

namespace hearth::framework {

class ModelInstance final : public engine::Behaviour {
 public:
  explicit ModelInstance(engine::SceneObject& owner) : Behaviour(owner) {}
  ~ModelInstance() override;

  const std::string& model() const { return model_name_; }
  // Loads the asset now (a failure is logged); the tree is built when the instance wakes.
  void set_model(std::string name);
  std::string defaultState;  // the clip the animator starts in; empty: the first

  // The decoded model, or null when it could not be loaded.
  std::shared_ptr<const engine::ModelData> modelData() const { return data_; }
  bool built() const { return built_; }
  // The object made for a node path ("Hero/root/hips"), or null.
  engine::Transform* FindNode(std::string_view path) const;

  void Awake() override;
  // Gives the asset back (the destructor does it for an instance that never woke).
  void OnDestroy() override { Release(); }

 private:
  void Release();
  std::string model_name_;
  AssetPtr asset_;
  std::shared_ptr<const engine::ModelData> data_;
  engine::BuiltModel nodes_;
  bool built_ = false;
};

}  // namespace hearth::framework

#pragma once
// Builds a loaded model's node tree under a scene object: one child object per top node and so
// on down, MeshRenderer or SkinnedMeshRenderer (with bones and materials) where a node has a
// mesh, and an Animator on the root object whose controller has one state per clip.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/runtime_animator_controller.h"
#include "engine/model/model_data.h"

namespace hearth::engine {

class Animator;
class SceneObject;
class Transform;

struct BuiltModel {
  std::vector<Transform*> nodes;  // by node index
  Animator* animator = nullptr;   // null for a model without animations
};

// `defaultState` names the clip an Animator starts in (empty: the first). Materials use the
// engine's shader library; an unknown shader is logged and drawn with the error shader.
BuiltModel BuildModel(const std::shared_ptr<const ModelData>& model, SceneObject& root,
                      std::string_view defaultState = {});

// The controller BuildModel gives its animator: one layer with a state per clip, each
// named like its clip. Null when the model has no animations.
std::shared_ptr<RuntimeAnimatorController> MakeModelController(const ModelData& model,
                                                               std::string_view defaultState);

}  // namespace hearth::engine

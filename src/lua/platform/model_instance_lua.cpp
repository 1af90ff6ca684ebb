/*
 * Exposes the component that builds a model asset's node tree under its object. Assigning model
 * goes through a setter because it starts a load, whereas defaultState is a plain field.
 */
#include "framework/model/model_instance.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterModelInstance(State& state, engine::Engine&) {
  using framework::ModelInstance;
  // Nodes can be looked up by path once built is true, so scripts should check it before relying
  // on FindNode.
  Class<ModelInstance>(state, "ModelInstance", "A model asset's node tree built under its object")
      .Base<engine::Behaviour>()
      .Property("model", &ModelInstance::model, &ModelInstance::set_model,
                "the model's asset name; setting it loads the model (built when the object wakes)")
      .Field("defaultState", &ModelInstance::defaultState, "the clip its animator starts in")
      .Property("built", &ModelInstance::built, "whether the node tree is in place")
      .Method("FindNode", &ModelInstance::FindNode, {"path"},
              "the object made for a node path (\"Hero/root/hips\"), or nil");
}

}  // namespace hearth::lua::platform

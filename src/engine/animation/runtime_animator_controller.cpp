/*
 * Checks and searches state machine data: the constructor rejects a layer without states or with a
 * default out of range, so readers of layers() can index the default state without checking it
 * again.
 */
#include "engine/animation/runtime_animator_controller.h"

#include <algorithm>

#include "engine/error.h"

namespace hearth::engine {

RuntimeAnimatorController::RuntimeAnimatorController(std::string name,
                                                     std::vector<AnimatorControllerLayer> layers)
    : name_(std::move(name)), layers_(std::move(layers)) {
  // The check runs on the member, as the parameter has been moved from.
  for (const AnimatorControllerLayer& layer : layers_) {
    if (layer.states.empty())
      throw Error("controller '{}': layer '{}' has no states", name_, layer.name);
    if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size())) {
      throw Error("controller '{}': layer '{}' has no default state {}", name_, layer.name,
                  layer.defaultState);
    }
  }
}

std::vector<std::shared_ptr<const AnimationClip>> RuntimeAnimatorController::animationClips()
    const {
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  for (const AnimatorControllerLayer& layer : layers_) {
    for (const AnimatorState& state : layer.states) {
      // Clips are compared by pointer, so two separate clips with equal contents are both listed.
      if (state.clip && std::find(clips.begin(), clips.end(), state.clip) == clips.end()) {
        clips.push_back(state.clip);
      }
    }
  }
  return clips;
}

int RuntimeAnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const AnimatorControllerLayer& l = layers_[layer];
  std::string_view bare = name;
  // With a layer named Base, "Base.Run" is cut to "Run". The full name is still compared below, so
  // a state whose own name contains the prefix is found too.
  if (name.size() > l.name.size() + 1 && name.starts_with(l.name) && name[l.name.size()] == '.') {
    bare = name.substr(l.name.size() + 1);
  }
  for (std::size_t i = 0; i < l.states.size(); ++i) {
    if (l.states[i].name == name || l.states[i].name == bare) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace hearth::engine

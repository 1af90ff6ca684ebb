#pragma once
// The state machine data an Animator runs: layers of named states, each playing one clip, with
// a default state per layer. Shared between the animators that use it; never changed by them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace hearth::engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: a state that only waits
  float speed = 1;
};

struct AnimatorControllerLayer {
  std::string name;
  std::vector<AnimatorState> states;
  int defaultState = 0;  // index into states
};

class RuntimeAnimatorController {
 public:
  RuntimeAnimatorController(std::string name, std::vector<AnimatorControllerLayer> layers);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
  // Every clip of every state, once each, in the order of first use.
  std::vector<std::shared_ptr<const AnimationClip>> animationClips() const;
  // The index of a state in a layer, by its name or "Layer.State"; -1 when absent.
  int FindState(int layer, std::string_view name) const;

 private:
  std::string name_;
  std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace hearth::engine

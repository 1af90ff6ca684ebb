#pragma once
// The template component types of animation: "Animator" (field `controller`, `speed`) and
// "PlayableDirector" (`playableAsset`, `playOnAwake`, `extrapolationMode`, `bindings`).
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/animation_json.h"

namespace hearth::engine {

class ComponentFactory;
class Engine;

// How template fields reach assets by name; the framework fills it in with its resource
// manager. Left empty, a named model clip or timeline is logged as unavailable.
struct AnimationAssetResolver {
  std::function<std::shared_ptr<const AnimationClip>(Engine&, const std::string& model,
                                                     const std::string& clip)>
      clip;
  std::function<std::shared_ptr<PlayableAsset>(Engine&, const std::string& name)> playable;
};

void RegisterAnimationTypes(ComponentFactory& factory, AnimationAssetResolver resolver = {});

}  // namespace hearth::engine

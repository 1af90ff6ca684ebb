#pragma once
// An empty receiver of the "keypoint" animation event, for child objects whose animations fire
// it where no entity script listens. Holds nothing.
#include <string>

#include "engine/component.h"

namespace hearth {

class AnimationKeyPoint : public engine::Behaviour {
 public:
  explicit AnimationKeyPoint(engine::SceneObject& owner) : Behaviour(owner) {
    RegisterMessage("keypoint", [this](const std::string& parma) { keypoint(parma); });
  }
  void keypoint(const std::string&) {}
};

}  // namespace hearth

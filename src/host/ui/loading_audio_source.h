#pragma once
// LoadingAudioSource: where the loading screen's video sends its sound track. The engine has no
// audio output, so it only marks that place on the video's object.
#include "engine/component.h"

namespace hearth {

class LoadingAudioSource final : public engine::Behaviour {
 public:
  explicit LoadingAudioSource(engine::SceneObject& owner) : Behaviour(owner) {}
};

}  // namespace hearth

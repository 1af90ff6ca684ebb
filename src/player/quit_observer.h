#pragma once
// A behaviour the player puts into the run to hear the application quit while every component
// still exists (the engine destroys them right after), so the end state can still be read.
// Owns only its callback.
#include <functional>

#include "engine/component.h"

namespace hearth::player {

class QuitObserver final : public engine::Behaviour {
 public:
  explicit QuitObserver(engine::SceneObject& owner) : Behaviour(owner) {}

  std::function<void()> on_quit;

  void OnApplicationQuit() override {
    if (on_quit) on_quit();
  }
};

}  // namespace hearth::player

#pragma once
// Watches the gameplay behaviours of a run's scenes for its story: a character a joystick steered
// (how far it went, once it stops), a camera rig the gyroscope tilted (where to, once the
// gyroscope rests) and the first tile of each parallax row going round behind the last. Holds what
// it watches by handle; owns nothing in the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/types.h"

namespace hearth::engine {
class Behaviour;
class Engine;
class SceneObject;
}  // namespace hearth::engine

namespace hearth {
class CameraGyro;
class JoystickMain;
}  // namespace hearth

namespace hearth::player {

class RunStory;

class GameplayWatcher {
 public:
  GameplayWatcher(engine::Engine& engine, RunStory& story) : engine_(engine), story_(story) {}

  // Once per frame, after the frame ran.
  void AfterFrame(std::int64_t frame);

 private:
  struct Steered {
    engine::Handle<JoystickMain> mover;
    bool moving = false;
    engine::Vector3 from{0};
  };
  struct Tilted {
    engine::Handle<CameraGyro> gyro;
    bool turning = false;
  };
  struct Row {
    engine::Handle<engine::Behaviour> group;
    std::string first;  // the leftmost tile when first seen; empty once it went round
  };
  void WatchJoysticks();
  void WatchGyroscopes();
  void WatchRows();
  template <class Group>
  void WatchRowsOf();
  static std::string SceneOf(const engine::SceneObject& object);

  engine::Engine& engine_;
  RunStory& story_;
  std::int64_t frame_ = 0;
  std::vector<Steered> steered_;
  std::vector<Tilted> tilted_;
  std::vector<Row> rows_;
};

}  // namespace hearth::player

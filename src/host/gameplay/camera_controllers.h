#pragma once
// Behaviours that move a camera or a background layer from the player's input, every frame, on
// the object they sit on: Camemove pans sideways by dragging (gliding on after release, within
// [xMin, xMax]); CameraGyro tilts with the gyroscope's rotation rate within limits around its
// start angles; GyroMove shifts with the accelerometer within limits around its start position.
// Both sensor behaviours follow their targets through a low-pass filter (a fixed lerp per frame).
#include "engine/component.h"
#include "engine/types.h"

namespace hearth {

class Camemove : public engine::Behaviour {
 public:
  explicit Camemove(engine::SceneObject& owner) : Behaviour(owner) {}

  float TouchMoveSpeed = 1;
  float decelerationRate = 0.1f;  // of the glide speed left after one second
  float xMin = 0;
  float xMax = 35;
  engine::Vector3 Speed{0};
  engine::Vector3 startMousePosition{0};
  engine::Vector3 offSet{0};
  engine::Vector2 v{0};

  void Update() override;

 private:
  void Glide(float dt);
  void Drag(engine::Vector3 pointer, float dt);
  float ClampX(float x) const;
};

class CameraGyro : public engine::Behaviour {
 public:
  explicit CameraGyro(engine::SceneObject& owner) : Behaviour(owner) {}
  static constexpr float kGyroUpdateInterval = 0.1f;

  float m_lowPassFilterFactor = 0.04f;
  engine::Vector3 m_gyro_input{0};
  engine::Vector3 m_cur_euler{0};
  engine::Vector3 m_camera_init_euler{0};
  float x_speed = 0, y_speed = 0;
  float Max_X = 0, Max_Y = 0;  // taken as absolute values

  void Start() override;
  void Update() override;
};

class GyroMove : public engine::Behaviour {
 public:
  explicit GyroMove(engine::SceneObject& owner) : Behaviour(owner) {}
  static constexpr float lowPassFilterFactor = 0.2f;

  engine::Vector3 constVector{0};
  float x_speed = 0, y_speed = 0;
  float Max_X = 0, Max_Y = 0;

  void Start() override;
  void Update() override;
};

}  // namespace hearth

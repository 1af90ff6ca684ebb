#pragma once
// Turns a joystick's reported angle into motion of its character: each JoystickMove turns the
// object towards the heading (the angle plus twice the camera object's world height, about the
// vertical axis), and while moving every physics step carries it forward at `speed`.
#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"

namespace hearth {

class JoystickMain : public engine::Behaviour {
 public:
  explicit JoystickMain(engine::SceneObject& owner) : Behaviour(owner) {}

  float RoationSpeed = 20;  // spelled as designers know it
  float speed = 5;
  engine::Handle<engine::SceneObject> Camera;
  bool ismove = false;
  float smoothTime = 0;  // the scripts' own slot
  engine::Handle<engine::Animator> m_animator;

  void SetMoveSpeed(float value) { speed = value; }
  void SetRotationSpeed(float value) { RoationSpeed = value; }
  void JoystickMove(float degree, engine::SceneObject* camera);
  void JoystickEnd() { ismove = false; }

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace hearth

/*
 * Turns the character part of the way to the heading on each joystick report and carries it
 * forward in the physics step. JoystickMove sets ismove and the rotation, and FixedUpdate follows
 * both until JoystickEnd clears the flag.
 */
#include "host/gameplay/joystick_main.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/transform.h"

namespace hearth {

void JoystickMain::Start() {
  m_animator = engine::Handle<engine::Animator>(scene_object().GetComponent<engine::Animator>());
}

void JoystickMain::JoystickMove(float degree, engine::SceneObject* camera) {
  ismove = true;
  Camera = engine::Handle<engine::SceneObject>(camera);
  // A null camera is allowed: its height counts as 0 and the heading is the bare degree.
  const float camera_height = camera != nullptr ? camera->transform().position().y : 0;
  const engine::Quaternion target = engine::QuaternionFromEuler({0, 2 * camera_height + degree, 0});
  // The factor is not clamped by its users' frame rates; beyond 1 it would overshoot.
  const float t = std::clamp(RoationSpeed * engine().time().deltaTime(), 0.0f, 1.0f);
  // With RoationSpeed 20 and a 0.02 s frame t is 0.4, so one call covers 40% of the remaining
  // turn; from 0.05 s on it is 1 and the turn completes at once.
  transform().set_rotation(glm::slerp(transform().rotation(), target, t));
}

void JoystickMain::FixedUpdate() {
  if (!ismove) return;
  engine::Transform& t = transform();
  t.set_position(t.position() + t.forward() * (engine().time().deltaTime() * speed));
}

}  // namespace hearth

/*
 * Turns pointer drags, gyroscope rates and accelerometer readings into motion of the object each
 * behaviour sits on. The drag path carries a velocity between frames: each held step moves the
 * object and refreshes that velocity, and after release the velocity alone moves it and decays.
 * The two sensor paths record the starting pose and switch the gyroscope on in Start, so Start has
 * to run before Update, which limits a target around that pose and goes a fixed share of the way
 * to it.
 */
#include "host/gameplay/camera_controllers.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "host/gameplay/pointer.h"

namespace hearth {

namespace {
constexpr float kGyroPi = 3.1415927f;
}  // namespace

// --- Camemove

float Camemove::ClampX(float x) const {
  // Limits set the wrong way round keep the camera at xMin rather than being undefined.
  return std::max(xMin, std::min(x, xMax));
}

void Camemove::Update() {
  const GameplayPointer pointer = GameplayPointer::Read(engine());
  // A press or hold over the UI skips the whole step, so the glide pauses too and Speed keeps its
  // value.
  if (GameplayPointer::OverUi(engine(), pointer.position) && (pointer.held || pointer.pressed)) {
    return;
  }
  if (pointer.pressed) startMousePosition = pointer.position;
  const float dt = engine().time().deltaTime();
  if (!pointer.held) {
    Glide(dt);
  } else {
    Drag(pointer.position, dt);
  }
}

void Camemove::Glide(float dt) {
  // Raising the rate to dt makes the decay independent of the frame rate: at 0.1, two steps of 0.5
  // s multiply by about 0.316 each, the same 0.1 in total as one step of 1 s.
  Speed *= std::pow(decelerationRate, dt);
  // The decay alone only approaches zero, so a speed below one unit per second is cut to a full
  // stop.
  if (glm::length(Speed) < 1) Speed = engine::Vector3(0);
  engine::Transform& t = transform();
  if (Speed != engine::Vector3(0)) t.set_localPosition(t.localPosition() + Speed * dt);
  const engine::Vector3 world = t.position();
  t.set_position({ClampX(t.localPosition().x), world.y, world.z});
}

void Camemove::Drag(engine::Vector3 pointer, float dt) {
  // The zero vector stands for "no previous position"; taking the current one makes the first step
  // a move of zero.
  if (startMousePosition == engine::Vector3(0)) startMousePosition = pointer;
  // With sensitivity 1 and dt 0.02, a pointer move of +30 gives v.x = 0.2; the object then goes
  // 0.2 the opposite way and Speed.x becomes -0.1 / 0.02 = -5.
  v.x = TouchMoveSpeed * (dt * ((pointer.x - startMousePosition.x) / 3));
  engine::Transform& t = transform();
  const engine::Vector3 world = t.position();
  t.set_position({ClampX(world.x - v.x), world.y, world.z});
  startMousePosition = pointer;
  offSet = {-0.5f * v.x, 0, 0};
  if (dt > 0) Speed = offSet / dt;  // the glide goes on at half the last drag speed
}

// --- CameraGyro

void CameraGyro::Start() {
  m_cur_euler = m_camera_init_euler = transform().localEulerAngles();
  engine().input().set_gyroEnabled(true);
  engine().input().set_gyroUpdateInterval(kGyroUpdateInterval);
}

void CameraGyro::Update() {
  m_gyro_input = engine().input().gyroRotationRate();
  m_cur_euler.x += m_gyro_input.x * x_speed * -kGyroPi;
  m_cur_euler.y += m_gyro_input.y * y_speed * -kGyroPi;
  // The stored angle itself is clamped, so turning past a limit builds up no excess and turning
  // back takes effect at once. A start of 10 with a limit of 5, or of -5, allows 5 to 15.
  for (int axis : {0, 1}) {
    const float limit = std::abs(axis == 0 ? Max_X : Max_Y);
    const float start = m_camera_init_euler[axis];
    if (m_cur_euler[axis] > start + limit) m_cur_euler[axis] = start + limit;
    if (m_cur_euler[axis] < start - limit) m_cur_euler[axis] = start - limit;
  }
  m_cur_euler.z = 0;
  const engine::Quaternion target = engine::QuaternionFromEuler({m_cur_euler.x, m_cur_euler.y, 0});
  transform().set_rotation(glm::slerp(transform().rotation(), target, m_lowPassFilterFactor));
}

// --- GyroMove

void GyroMove::Start() {
  constVector = transform().localPosition();
  engine().input().set_gyroEnabled(true);
  engine().input().set_gyroUpdateInterval(CameraGyro::kGyroUpdateInterval);
}

void GyroMove::Update() {
  const engine::Vector3 a = engine().input().acceleration();
  // A negative limit is taken as its size: a clamp with its bounds reversed has no meaning.
  const float max_x = std::abs(Max_X);
  const float max_y = std::abs(Max_Y);
  const float ax = std::clamp(a.x * x_speed, -max_x, max_x);
  const float ay = std::clamp(a.y * y_speed, -max_y, max_y);
  engine::Transform& t = transform();
  t.set_localPosition(
      glm::mix(t.localPosition(), constVector + engine::Vector3(ax, ay, 0), lowPassFilterFactor));
}

}  // namespace hearth

#include "engine/types.h"

#include <cmath>

namespace hearth::engine {

Quaternion QuaternionFromEuler(Vector3 degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;
  return d;
}
}  // namespace

Vector3 EulerFromQuaternion(Quaternion q) {
  // Inverse of y * x * z: read the rotation matrix and solve for x first.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) > 0.99999f) {  // gimbal lock: fold z into y
    x = std::copysign(glm::half_pi<float>(), sx);
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace hearth::engine

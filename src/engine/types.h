#pragma once
// Value types on glm with the conventional component names scripts read (x, y, z, w; r, g, b, a).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hearth::engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
};

// Euler angles in degrees, applied in the engine's order (z, then x, then y).
Quaternion QuaternionFromEuler(Vector3 degrees);
Vector3 EulerFromQuaternion(Quaternion q);

}  // namespace hearth::engine

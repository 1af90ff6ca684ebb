/*
 * Implements the Lua Quaternion value type on top of glm: building rotations from components,
 * Euler angles, an axis or a look direction, then combining, interpolating, comparing and printing
 * them. Scripts pass components as x, y, z, w and angles in degrees, while glm's constructor takes
 * w first and its functions take radians, so the bindings convert in between. Steps with special
 * cases sit in small helpers, and equality is added last on the same class object.
 */
#include <algorithm>
#include <cmath>

#include "engine/types.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/value_type_helpers.h"

namespace hearth::lua::platform {

namespace {
using engine::Quaternion;
using engine::Vector3;

// Rotations whose dot product is this close to 1 are equal.
constexpr float kEqualDot = 1e-6f;
constexpr int kQuaternionDecimals = 5;

Quaternion Identity() {
  // The first argument is w, so this is w = 1 with no x, y or z part.
  return Quaternion(1, 0, 0, 0);
}

// Keeps t in range for both interpolations: 1.5 becomes 1 and ends at b, -0.2 becomes 0 and stays
// at a.
float Clamp01(float t) {
  return std::clamp(t, 0.f, 1.f);
}

// The angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value is needed because q and -q are the same rotation, and the minimum stops
  // rounding from pushing the dot above 1, where acos gives NaN. A quarter turn measured from the
  // identity has a dot of 0.7071; acos gives 45 degrees, doubled to 90.
  const float dot = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return glm::degrees(2.f * std::acos(dot));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  // A forward shorter than 1e-6 has no usable direction, and normalising a zero vector would
  // divide by zero, so the identity is returned instead.
  if (glm::length(forward) < kEqualDot) return Identity();
  // The engine's forward axis is +z, hence the left-handed look rotation.
  return glm::quatLookAtLH(glm::normalize(forward), up);
}
}  // namespace

void RegisterQuaternion(State& state, engine::Engine&) {
  // Kept as a named object because AddEquality needs the class again after the chain of calls.
  ValueClass<Quaternion> cls(state, "Quaternion", "A rotation (x, y, z, w)");
  cls.Constructor(&Identity, "the identity rotation")
      .Constructor([](float x, float y, float z, float w) { return Quaternion(w, x, y, z); },
                   "from its components x, y, z, w")
      .Field("x", &Quaternion::x, "the x component")
      .Field("y", &Quaternion::y, "the y component")
      .Field("z", &Quaternion::z, "the z component")
      .Field("w", &Quaternion::w, "the w component")
      .Property(
          "eulerAngles", [](const Quaternion& q) { return engine::EulerFromQuaternion(q); },
          [](Quaternion& q, const Vector3& e) { q = engine::QuaternionFromEuler(e); },
          "the rotation as Euler angles in degrees, each in 0..360")
      .Property(
          "normalized", [](const Quaternion& q) { return glm::normalize(q); },
          "the same rotation with length 1")
      .StaticProperty("identity", &Identity, "no rotation")
      .Static(
          "Euler",
          [](float x, float y, float z) {
            return engine::QuaternionFromEuler({x, y, z});
          },
          "from Euler angles in degrees: z, then x, then y")
      .Static(
          "Euler", [](const Vector3& e) { return engine::QuaternionFromEuler(e); },
          "from Euler angles in degrees in a Vector3")
      .Static(
          "AngleAxis",
          [](float degrees, const Vector3& axis) {
            // The axis must have length 1 for glm. An axis of (0, 2, 0) becomes (0, 1, 0), so its
            // length does not change the rotation.
            return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
          },
          "a rotation by degrees around axis")
      .Static(
          "LookRotation",
          [](const Vector3& forward, std::optional<Vector3> up) {
            return LookRotation(forward, up.value_or(Vector3(0, 1, 0)));
          },
          "the rotation whose forward is forward and whose up is up (default Vector3.up)")
      .Static(
          "Inverse", [](const Quaternion& q) { return glm::inverse(q); }, "the opposite rotation")
      .Static(
          "Dot", [](const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); },
          "the dot product")
      .Static("Angle", &Angle, "the angle between two rotations, in degrees")
      .Static(
          "Slerp",
          [](const Quaternion& a, const Quaternion& b, float t) {
            // Slerp in glm already picks the nearer of b and -b, so no sign handling is needed
            // here, unlike in Lerp.
            return glm::slerp(a, b, Clamp01(t));
          },
          "spherical interpolation from a to b, t clamped to 0..1")
      .Static(
          "Lerp",
          [](const Quaternion& a, const Quaternion& b, float t) {
            // A negative dot means b lies on the far side, so its negation, which is the same
            // rotation, is used to take the short way round. Blending components shortens the
            // quaternion, hence the final normalise.
            return glm::normalize(glm::lerp(a, glm::dot(a, b) < 0 ? -b : b, Clamp01(t)));
          },
          "linear interpolation from a to b, normalised, t clamped to 0..1")
      .Meta(
          "__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; },
          "a * b: b's rotation followed by a's")
      .Meta(
          "__mul", [](const Quaternion& q, const Vector3& v) { return q * v; },
          "q * v: the vector rotated")
      .Meta(
          "__tostring",
          [](const Quaternion& q) {
            return FormatComponents({q.x, q.y, q.z, q.w}, kQuaternionDecimals);
          },
          "\"(x, y, z, w)\" with five decimals");
  // For unit quaternions the dot is the cosine of half the angle between them, so a limit of 1 -
  // 1e-6 accepts a difference of up to about 0.16 degrees.
  AddEquality(
      cls,
      [](const Quaternion& a, const Quaternion& b) { return glm::dot(a, b) > 1.f - kEqualDot; },
      "equal when the same rotation within 1e-6");
}

}  // namespace hearth::lua::platform

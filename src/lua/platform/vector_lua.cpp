#include <algorithm>
#include <cmath>

#include "engine/types.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/value_type_helpers.h"

namespace hearth::lua::platform {

namespace {
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Within this distance two vectors are equal.
constexpr float kEqualDistance = 1e-5f;
constexpr int kDecimals = 2;

template <class V>
V Normalized(const V& v) {
  const float length = glm::length(v);
  return length > kEqualDistance ? v / length : V(0);
}

template <class V>
std::string VectorText(const V& v) {
  if constexpr (V::length() == 2) return FormatComponents({v.x, v.y}, kDecimals);
  if constexpr (V::length() == 3) return FormatComponents({v.x, v.y, v.z}, kDecimals);
  if constexpr (V::length() == 4) return FormatComponents({v.x, v.y, v.z, v.w}, kDecimals);
}

// What every vector has: length, direction, interpolation and arithmetic.
template <class V>
void AddVectorMembers(Class<V>& cls) {
  cls.Property(
         "magnitude", [](const V& v) { return glm::length(v); }, "the length")
      .Property(
          "sqrMagnitude", [](const V& v) { return glm::dot(v, v); }, "the squared length")
      .Property("normalized", &Normalized<V>, "length 1 in the same direction; zero stays zero")
      .Method(
          "Normalize", [](V& v) { v = Normalized(v); }, "makes this vector length 1")
      .StaticProperty(
          "zero", [] { return V(0); }, "all components 0")
      .StaticProperty(
          "one", [] { return V(1); }, "all components 1")
      .Static(
          "Distance", [](const V& a, const V& b) { return glm::distance(a, b); },
          "the distance between two points")
      .Static(
          "Dot", [](const V& a, const V& b) { return glm::dot(a, b); }, "the dot product")
      .Static(
          "Lerp",
          [](const V& a, const V& b, float t) {
            return V(glm::mix(a, b, std::clamp(t, 0.f, 1.f)));
          },
          "from a (t = 0) to b (t = 1), t clamped to 0..1")
      .Static(
          "LerpUnclamped", [](const V& a, const V& b, float t) { return V(glm::mix(a, b, t)); },
          "like Lerp, with t not clamped")
      .Static(
          "Max", [](const V& a, const V& b) { return V(glm::max(a, b)); }, "component-wise maximum")
      .Static(
          "Min", [](const V& a, const V& b) { return V(glm::min(a, b)); }, "component-wise minimum")
      .Static(
          "Scale", [](const V& a, const V& b) { return V(a * b); }, "component-wise product")
      .Meta(
          "__add", [](const V& a, const V& b) { return V(a + b); }, "a + b")
      .Meta(
          "__sub", [](const V& a, const V& b) { return V(a - b); }, "a - b")
      .Meta(
          "__mul", [](const V& v, float k) { return V(v * k); }, "v * number")
      .Meta(
          "__mul", [](float k, const V& v) { return V(v * k); }, "number * v")
      .Meta(
          "__div", [](const V& v, float k) { return V(v / k); }, "v / number")
      // Lua passes the operand of a unary operator twice.
      .Meta(
          "__unm", [](const V& v, const Value&) { return V(-v); }, "-v")
      .Meta("__tostring", &VectorText<V>, "\"(x, y, ...)\" with two decimals");
  AddEquality(
      cls, [](const V& a, const V& b) { return glm::distance(a, b) < kEqualDistance; },
      "equal when closer than 1e-5");
}

void RegisterVector2(State& state) {
  ValueClass<Vector2> cls(state, "Vector2", "A 2D vector or point (x, y)");
  cls.Constructor([] { return Vector2(0); }, "(0, 0)")
      .Constructor([](float x, float y) { return Vector2(x, y); }, "from its components")
      .Field("x", &Vector2::x, "the x component")
      .Field("y", &Vector2::y, "the y component")
      .Method(
          "Set", [](Vector2& v, float x, float y) { v = Vector2(x, y); }, "sets both components")
      .StaticProperty(
          "up", [] { return Vector2(0, 1); }, "(0, 1)")
      .StaticProperty(
          "down", [] { return Vector2(0, -1); }, "(0, -1)")
      .StaticProperty(
          "left", [] { return Vector2(-1, 0); }, "(-1, 0)")
      .StaticProperty(
          "right", [] { return Vector2(1, 0); }, "(1, 0)");
  AddVectorMembers(cls);
}

void RegisterVector3(State& state) {
  ValueClass<Vector3> cls(state, "Vector3", "A 3D vector or point (x, y, z)");
  cls.Constructor([] { return Vector3(0); }, "(0, 0, 0)")
      .Constructor([](float x, float y) { return Vector3(x, y, 0); }, "(x, y, 0)")
      .Constructor([](float x, float y, float z) { return Vector3(x, y, z); },
                   "from its components")
      .Field("x", &Vector3::x, "the x component")
      .Field("y", &Vector3::y, "the y component")
      .Field("z", &Vector3::z, "the z component")
      .Method(
          "Set", [](Vector3& v, float x, float y, float z) { v = Vector3(x, y, z); },
          "sets the three components")
      .StaticProperty(
          "up", [] { return Vector3(0, 1, 0); }, "(0, 1, 0)")
      .StaticProperty(
          "down", [] { return Vector3(0, -1, 0); }, "(0, -1, 0)")
      .StaticProperty(
          "left", [] { return Vector3(-1, 0, 0); }, "(-1, 0, 0)")
      .StaticProperty(
          "right", [] { return Vector3(1, 0, 0); }, "(1, 0, 0)")
      .StaticProperty(
          "forward", [] { return Vector3(0, 0, 1); }, "(0, 0, 1)")
      .StaticProperty(
          "back", [] { return Vector3(0, 0, -1); }, "(0, 0, -1)")
      .Static(
          "Cross", [](const Vector3& a, const Vector3& b) { return glm::cross(a, b); },
          "the cross product")
      .Static(
          "Angle",
          [](const Vector3& a, const Vector3& b) {
            const float cosine = glm::dot(Normalized(a), Normalized(b));
            return glm::degrees(std::acos(std::clamp(cosine, -1.f, 1.f)));
          },
          "the angle between two directions, in degrees");
  AddVectorMembers(cls);
}

void RegisterVector4(State& state) {
  ValueClass<Vector4> cls(state, "Vector4", "A 4D vector (x, y, z, w)");
  cls.Constructor([] { return Vector4(0); }, "(0, 0, 0, 0)")
      .Constructor([](float x, float y, float z, float w) { return Vector4(x, y, z, w); },
                   "from its components")
      .Field("x", &Vector4::x, "the x component")
      .Field("y", &Vector4::y, "the y component")
      .Field("z", &Vector4::z, "the z component")
      .Field("w", &Vector4::w, "the w component");
  AddVectorMembers(cls);
}
}  // namespace

void RegisterVectors(State& state, engine::Engine&) {
  RegisterVector2(state);
  RegisterVector3(state);
  RegisterVector4(state);
}

}  // namespace hearth::lua::platform

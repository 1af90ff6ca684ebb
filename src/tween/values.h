#pragma once
// The value types a tween can move and what it does with them: values between start and end are
// linear in the eased share (rounded for int), but rotations, which follow the shorter great arc
// (slerp); the distance a speed-based tween covers; the step of incremental loops.
#include <cmath>
#include <concepts>
#include <cstdint>

#include "engine/types.h"

namespace hearth::tween {

template <class T>
concept Tweenable =
    std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, engine::Vector2> ||
    std::same_as<T, engine::Vector3> || std::same_as<T, engine::Vector4> ||
    std::same_as<T, engine::Color> || std::same_as<T, engine::Quaternion>;

// Interpolation, distance (units a speed-based tween covers) and the step of incremental loops
// for each value type.
namespace values {

inline float Lerp(float a, float b, float e) {
  return a + (b - a) * e;
}
inline int Lerp(int a, int b, float e) {
  return static_cast<int>(std::lround(static_cast<double>(a) + (double(b) - double(a)) * e));
}
template <class V>
requires(!std::same_as<V, float> && !std::same_as<V, int> && !std::same_as<V, engine::Color> &&
         !std::same_as<V, engine::Quaternion>) V Lerp(const V& a, const V& b, float e) {
  return a + (b - a) * e;
}
inline engine::Color Lerp(const engine::Color& a, const engine::Color& b, float e) {
  return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}
inline engine::Quaternion Lerp(const engine::Quaternion& a, const engine::Quaternion& b, float e) {
  return glm::slerp(a, b, e);
}

inline float Distance(float a, float b) {
  return std::fabs(b - a);
}
inline float Distance(int a, int b) {
  return static_cast<float>(std::fabs(double(b) - double(a)));
}
template <class V>
requires(!std::same_as<V, float> && !std::same_as<V, int> && !std::same_as<V, engine::Color> &&
         !std::same_as<V, engine::Quaternion>) float Distance(const V& a, const V& b) {
  return glm::distance(a, b);
}
inline float Distance(const engine::Color& a, const engine::Color& b) {
  return glm::distance(glm::vec4(a.r, a.g, a.b, a.a), glm::vec4(b.r, b.g, b.b, b.a));
}
// Degrees of the rotation between the two.
float Distance(const engine::Quaternion& a, const engine::Quaternion& b);

// start and end of cycle `offset` of an incremental loop: each cycle goes on by end - start.
template <class V>
void Shift(V& start, V& end, std::int64_t offset) {
  const auto steps = static_cast<float>(offset);
  const V step = end - start;
  start = start + step * steps;
  end = end + step * steps;
}
inline void Shift(int& start, int& end, std::int64_t offset) {
  const std::int64_t step = static_cast<std::int64_t>(end) - start;
  start = static_cast<int>(start + step * offset);
  end = static_cast<int>(end + step * offset);
}
inline void Shift(engine::Color& start, engine::Color& end, std::int64_t offset) {
  const auto steps = static_cast<float>(offset);
  auto shift = [steps](float& s, float& e) {
    const float step = e - s;
    s += step * steps;
    e += step * steps;
  };
  shift(start.r, end.r);
  shift(start.g, end.g);
  shift(start.b, end.b);
  shift(start.a, end.a);
}
// Rotations turn on by the rotation from start to end, once per cycle.
void Shift(engine::Quaternion& start, engine::Quaternion& end, std::int64_t offset);

}  // namespace values

}  // namespace hearth::tween

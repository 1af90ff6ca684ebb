// Every value type a tween can move: half way on Linear, the end exactly, ints rounded,
// rotations along the shorter arc.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tween/tweens.h"

namespace hearth::tween {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Runs a Linear tween of `value` from its start to `end` over 1 s; returns the value at half way
// and leaves `value` at the end.
template <class T>
T HalfWay(T& value, T end) {
  Tweens tweens;
  tweens.To<T>([&] { return value; }, [&](T v) { value = v; }, end, 1.0f).SetEase(Ease::Linear);
  tweens.Tick(0.5f, 0.5f);
  T half = value;
  tweens.Tick(0.5f, 0.5f);
  return half;
}

TEST(TweenValueTypesTest, EachTypeMovesHalfWayAndEndsOnTheEndValue) {
  float f = 2;
  EXPECT_FLOAT_EQ(HalfWay(f, 4.0f), 3);
  EXPECT_EQ(f, 4);

  int i = 0;
  EXPECT_EQ(HalfWay(i, 5), 3);  // 2.5 rounds away from zero
  EXPECT_EQ(i, 5);
  int down = 0;
  EXPECT_EQ(HalfWay(down, -5), -3);

  Vector2 v2{0, 0};
  EXPECT_EQ(HalfWay(v2, Vector2{2, -4}), (Vector2{1, -2}));
  Vector3 v3{1, 1, 1};
  EXPECT_EQ(HalfWay(v3, Vector3{3, 5, -1}), (Vector3{2, 3, 0}));
  EXPECT_EQ(v3, (Vector3{3, 5, -1}));
  Vector4 v4{0, 0, 0, 0};
  EXPECT_EQ(HalfWay(v4, Vector4{2, 4, 6, 8}), (Vector4{1, 2, 3, 4}));

  Color c{1, 0, 0, 1};
  EXPECT_EQ(HalfWay(c, Color{0, 1, 0, 0}), (Color{0.5f, 0.5f, 0, 0.5f}));
  EXPECT_EQ(c, (Color{0, 1, 0, 0}));
}

TEST(TweenValueTypesTest, RotationsSlerpAlongTheShorterArc) {
  const Quaternion start = glm::angleAxis(glm::radians(0.0f), Vector3{0, 1, 0});
  const Quaternion end = glm::angleAxis(glm::radians(90.0f), Vector3{0, 1, 0});
  Quaternion q = start;
  const Quaternion half = HalfWay(q, end);
  EXPECT_NEAR(glm::degrees(glm::angle(half)), 45, 1e-3);
  EXPECT_NEAR(glm::axis(half).y, 1, 1e-5);
  EXPECT_NEAR(std::fabs(glm::dot(q, end)), 1, 1e-6);

  // The same end as its negative (another sign, the same rotation): still 45 degrees half way,
  // not the long way round.
  Quaternion again = start;
  const Quaternion half_again = HalfWay(again, -end);
  EXPECT_NEAR(std::fabs(glm::dot(half_again, half)), 1, 1e-5);
}

}  // namespace
}  // namespace hearth::tween

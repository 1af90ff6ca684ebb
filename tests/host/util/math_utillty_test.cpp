/*
 * Checks the byte-count text and the direction helper directly from C++. The size table walks
 * across the B, KB and MB limits, then tests grouping and rounding up to the largest 64-bit count.
 * The point tests compare coordinates within 1e-5, first with hand-worked angles and then against
 * the engine's own quaternion.
 */
#include "host/util/math_utillty.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace hearth {
namespace {

struct BytesCase {
  std::int64_t bytes;
  const char* text;
};

TEST(MathUtilltyTest, GetBytesTypeStrUsesInclusiveLimitsAndGroupsMegabytes) {
  // KB values are cut to whole units, so 2047 gives 1KB. The MB form starts at 1025 * 1024 =
  // 1049600 bytes; one byte less still prints 1024KB.
  const BytesCase cases[] = {
      {0, "0B"},
      {-1, "-1B"},
      {1024, "1024B"},
      {1025, "1KB"},
      {2047, "1KB"},
      {1'048'576, "1024KB"},
      {1'049'599, "1024KB"},
      {1'049'600, "1.0MB"},
      {1'294'467'072, "1,234.5MB"},          // 1234.5 MiB
      {1'074'003'968, "1,024.3MB"},          // 1024.25 MiB: a tie rounds away from zero
      {1'294'537'326'592, "1,234,567.0MB"},  // 1234567 MiB
      {std::numeric_limits<std::int64_t>::max(), "8,796,093,022,208.0MB"},
  };
  for (const BytesCase& c : cases) {
    EXPECT_EQ(MathUtillty::GetBytesTypeStr(c.bytes), c.text) << "bytes " << c.bytes;
  }
}

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MathUtilltyTest, GetDirectionPointTurnsForwardByEulerDegrees) {
  const engine::Vector3 start(1, 2, 3);
  ExpectNear(MathUtillty::GetDirectionPoint(start, {0, 0, 0}, 2), {1, 2, 5});
  ExpectNear(MathUtillty::GetDirectionPoint(start, {0, 90, 0}, 2), {3, 2, 3});
  // A positive pitch of 90 turns forward downwards, so y drops from 2 to 0.
  ExpectNear(MathUtillty::GetDirectionPoint(start, {90, 0, 0}, 2), {1, 0, 3});
  ExpectNear(MathUtillty::GetDirectionPoint(start, {0, 0, 90}, 2), {1, 2, 5});  // roll only
  ExpectNear(MathUtillty::GetDirectionPoint(start, {10, 20, 30}, 0), start);
}

TEST(MathUtilltyTest, GetDirectionPointFollowsTheEnginesEulerOrder) {
  // Three unequal nonzero angles make the result depend on rotation order, which single-axis cases
  // cannot show.
  const engine::Vector3 angle(30, 45, 60);
  const engine::Vector3 forward = engine::QuaternionFromEuler(angle) * engine::Vector3(0, 0, 1);
  ExpectNear(MathUtillty::GetDirectionPoint({0, 0, 0}, angle, 3), forward * 3.0f);
}

}  // namespace
}  // namespace hearth

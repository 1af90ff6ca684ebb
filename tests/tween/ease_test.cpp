// The easing curves at a few points against the standard formulas (Penner's, as commonly
// published), the flash curves against their documented shape, and the ends of every kind.
#include "tween/ease.h"

#include <gtest/gtest.h>

#include <utility>

namespace hearth::tween {
namespace {

// One row of the table: a label for failure messages, the curve and three samples. 0.2 and 0.7 lie
// in different halves and do not mirror each other about 0.5, so each half of an InOut curve is
// checked on its own: InOutQuad gives 2 * 0.2^2 = 0.08 in the first and 1 - 2 * 0.3^2 = 0.82 in
// the second.
struct Case {
  const char* name;
  Ease ease;
  // Eased values may leave the range 0 to 1: OutElastic is 1.125 at 0.2, and InBack is -0.087698
  // at 0.5.
  std::pair<float, float> points[3];  // (t, eased)
};

// Values of the published formulas in double precision.
const Case kCases[] = {
    {"Linear", Ease::Linear, {{0.2f, 0.200000f}, {0.5f, 0.500000f}, {0.7f, 0.700000f}}},
    {"InSine", Ease::InSine, {{0.2f, 0.048943f}, {0.5f, 0.292893f}, {0.7f, 0.546010f}}},
    {"OutSine", Ease::OutSine, {{0.2f, 0.309017f}, {0.5f, 0.707107f}, {0.7f, 0.891007f}}},
    {"InOutSine", Ease::InOutSine, {{0.2f, 0.095492f}, {0.5f, 0.500000f}, {0.7f, 0.793893f}}},
    {"InQuad", Ease::InQuad, {{0.2f, 0.040000f}, {0.5f, 0.250000f}, {0.7f, 0.490000f}}},
    {"OutQuad", Ease::OutQuad, {{0.2f, 0.360000f}, {0.5f, 0.750000f}, {0.7f, 0.910000f}}},
    {"InOutQuad", Ease::InOutQuad, {{0.2f, 0.080000f}, {0.5f, 0.500000f}, {0.7f, 0.820000f}}},
    {"InCubic", Ease::InCubic, {{0.2f, 0.008000f}, {0.5f, 0.125000f}, {0.7f, 0.343000f}}},
    {"OutCubic", Ease::OutCubic, {{0.2f, 0.488000f}, {0.5f, 0.875000f}, {0.7f, 0.973000f}}},
    {"InOutCubic", Ease::InOutCubic, {{0.2f, 0.032000f}, {0.5f, 0.500000f}, {0.7f, 0.892000f}}},
    {"InQuart", Ease::InQuart, {{0.2f, 0.001600f}, {0.5f, 0.062500f}, {0.7f, 0.240100f}}},
    {"OutQuart", Ease::OutQuart, {{0.2f, 0.590400f}, {0.5f, 0.937500f}, {0.7f, 0.991900f}}},
    {"InOutQuart", Ease::InOutQuart, {{0.2f, 0.012800f}, {0.5f, 0.500000f}, {0.7f, 0.935200f}}},
    {"InQuint", Ease::InQuint, {{0.2f, 0.000320f}, {0.5f, 0.031250f}, {0.7f, 0.168070f}}},
    {"OutQuint", Ease::OutQuint, {{0.2f, 0.672320f}, {0.5f, 0.968750f}, {0.7f, 0.997570f}}},
    {"InOutQuint", Ease::InOutQuint, {{0.2f, 0.005120f}, {0.5f, 0.500000f}, {0.7f, 0.961120f}}},
    {"InExpo", Ease::InExpo, {{0.2f, 0.003906f}, {0.5f, 0.031250f}, {0.7f, 0.125000f}}},
    {"OutExpo", Ease::OutExpo, {{0.2f, 0.750000f}, {0.5f, 0.968750f}, {0.7f, 0.992188f}}},
    {"InOutExpo", Ease::InOutExpo, {{0.2f, 0.007812f}, {0.5f, 0.500000f}, {0.7f, 0.968750f}}},
    {"InCirc", Ease::InCirc, {{0.2f, 0.020204f}, {0.5f, 0.133975f}, {0.7f, 0.285857f}}},
    {"OutCirc", Ease::OutCirc, {{0.2f, 0.600000f}, {0.5f, 0.866025f}, {0.7f, 0.953939f}}},
    {"InOutCirc", Ease::InOutCirc, {{0.2f, 0.041742f}, {0.5f, 0.500000f}, {0.7f, 0.900000f}}},
    {"InElastic", Ease::InElastic, {{0.2f, -0.001953f}, {0.5f, -0.015625f}, {0.7f, 0.125000f}}},
    {"OutElastic", Ease::OutElastic, {{0.2f, 1.125000f}, {0.5f, 1.015625f}, {0.7f, 1.003906f}}},
    {"InOutElastic",
     Ease::InOutElastic,
     {{0.2f, -0.003906f}, {0.5f, 0.500000f}, {0.7f, 0.976061f}}},
    {"InBack", Ease::InBack, {{0.2f, -0.046451f}, {0.5f, -0.087698f}, {0.7f, 0.092868f}}},
    {"OutBack", Ease::OutBack, {{0.2f, 0.705802f}, {0.5f, 1.087697f}, {0.7f, 1.080200f}}},
    {"InOutBack", Ease::InOutBack, {{0.2f, -0.092556f}, {0.5f, 0.500000f}, {0.7f, 1.078833f}}},
    {"InBounce", Ease::InBounce, {{0.2f, 0.060000f}, {0.5f, 0.234375f}, {0.7f, 0.319375f}}},
    {"OutBounce", Ease::OutBounce, {{0.2f, 0.302500f}, {0.5f, 0.765625f}, {0.7f, 0.930625f}}},
    {"InOutBounce", Ease::InOutBounce, {{0.2f, 0.113750f}, {0.5f, 0.500000f}, {0.7f, 0.955000f}}},
    // Five runs: at 0.2 the wave is on the end, at 0.4 back on the start, at 0.5 half way.
    {"Flash", Ease::Flash, {{0.2f, 1.0f}, {0.4f, 0.0f}, {0.5f, 0.5f}}},
    {"InFlash", Ease::InFlash, {{0.2f, 0.36f}, {0.4f, 0.24f}, {0.5f, 0.5f}}},
    {"OutFlash", Ease::OutFlash, {{0.2f, 0.84f}, {0.4f, 0.16f}, {0.5f, 0.5f}}},
    {"InOutFlash", Ease::InOutFlash, {{0.2f, 0.52f}, {0.4f, 0.08f}, {0.5f, 0.5f}}},
};

// A row can be checked by hand: InExpo at 0.2 is 2^(10 * (0.2 - 1)) = 2^-8, or 0.003906 as in the
// table.
TEST(EaseTest, EachKindFollowsItsFormula) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The table is rounded to six decimals, an error of at most 5e-7. The tolerance covers that
    // and leaves room for float arithmetic.
    for (const auto& [t, eased] : c.points) EXPECT_NEAR(Evaluate(c.ease, t), eased, 2e-5) << t;
  }
}

// The comparisons are exact because some formulas only come near their ends: plain 2^(10 * (t -
// 1)) gives 1/1024 at 0. Evaluate must return the ends themselves, so that a finished tween lands
// on its target.
TEST(EaseTest, EveryKindStartsAndEndsExactlyAndUnsetIsOutQuad) {
  // The bound is inclusive, and 0 is Unset, so the fallback curve is held to the same ends.
  for (int n = 0; n <= static_cast<int>(kLastEase); ++n) {
    SCOPED_TRACE(n);
    const auto ease = static_cast<Ease>(n);
    EXPECT_EQ(Evaluate(ease, 0), 0);
    EXPECT_EQ(Evaluate(ease, 1), 1);
    // Outside the cycle the curve holds its ends (elastic and back curves would go on).
    EXPECT_EQ(Evaluate(ease, -0.5f), 0);
    // InQuad's bare formula would give 1.5^2 = 2.25 here.
    EXPECT_EQ(Evaluate(ease, 1.5f), 1);
  }
  for (float t : {0.1f, 0.5f, 0.9f}) {
    EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
    // A number that names no kind gets the default curve instead of failing.
    EXPECT_EQ(Evaluate(static_cast<Ease>(99), t), Evaluate(kDefaultEase, t));
  }
  // Ties the two checks above together: Unset is compared with OutQuad by name, the unknown number
  // with the constant.
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// The integers are fixed values, so inserting or reordering a kind breaks this test. The samples
// are spread through the list to catch a shift in the middle: one new kind ahead of InElastic
// would move it from 23 to 24, and the later ones with it.
TEST(EaseTest, NumbersAreTheScriptsOnes) {
  EXPECT_EQ(static_cast<int>(Ease::Unset), 0);
  EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
  EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);
  EXPECT_EQ(static_cast<int>(Ease::InElastic), 23);
  EXPECT_EQ(static_cast<int>(Ease::OutBounce), 30);
  EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
  // 35 is InOutFlash, the last kind. The refused numbers are the first one past it and a negative
  // one.
  EXPECT_TRUE(IsEase(35));
  EXPECT_FALSE(IsEase(36));
  EXPECT_FALSE(IsEase(-1));
}

}  // namespace
}  // namespace hearth::tween

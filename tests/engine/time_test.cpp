/*
 * Checks how frame lengths from a clock become the engine's scaled, unscaled and fixed times. Most
 * tests use a clock with a constant step, so the totals after a known number of frames can be
 * worked out by hand.
 */
#include "engine/time.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

TEST(ClockTest, FixedStepClockRepeatsItsStep) {
  FixedStepClock clock(0.25);
  EXPECT_EQ(clock.NextFrameDelta(), 0.25);
  EXPECT_EQ(clock.NextFrameDelta(), 0.25);
  clock.set_step(0.5);
  EXPECT_EQ(clock.NextFrameDelta(), 0.5);
}

TEST(ClockTest, RealClockNeverGoesBackwards) {
  RealClock clock;
  for (int i = 0; i < 3; ++i) EXPECT_GE(clock.NextFrameDelta(), 0.0);
}

struct TimeCase {
  const char* name;
  double frame;
  float time_scale;
  float delta, unscaled_delta;  // per frame
};

class EngineTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(EngineTimeTest, FramesAdvanceScaledAndUnscaledTime) {
  const TimeCase& c = GetParam();
  TempFolder folder;
  auto engine = MakeEngine(folder.path(), c.frame);
  engine->time().set_timeScale(c.time_scale);
  // After four equal frames the totals must be four times the per-frame delta: at half speed 4 *
  // 0.0625 = 0.25 scaled against 0.5 unscaled.
  engine->Run(4);
  const Time& time = engine->time();
  EXPECT_EQ(time.frameCount(), 4);
  EXPECT_FLOAT_EQ(time.deltaTime(), c.delta);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), c.unscaled_delta);
  EXPECT_FLOAT_EQ(time.time(), 4 * c.delta);
  EXPECT_FLOAT_EQ(time.unscaledTime(), 4 * c.unscaled_delta);
  EXPECT_FLOAT_EQ(time.realtimeSinceStartup(), time.unscaledTime());
}

// The clamp comes before the scale: a 2 second stall is cut to 0.3333333 and then doubled to
// 0.6666666, so scaled time can exceed the maximum delta.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineTimeTest,
    ::testing::Values(TimeCase{"Normal", 0.125, 1, 0.125f, 0.125f},
                      TimeCase{"HalfSpeed", 0.125, 0.5f, 0.0625f, 0.125f},
                      TimeCase{"Paused", 0.125, 0, 0, 0.125f},
                      TimeCase{"NegativeScaleIsPause", 0.125, -2, 0, 0.125f},
                      // A stall is clamped to the maximum delta in scaled time only.
                      TimeCase{"Stall", 2.0, 1, 0.3333333f, 2.0f},
                      TimeCase{"StallAtDoubleSpeed", 2.0, 2, 0.6666666f, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTest, SettersRejectNonsense) {
  Time time;
  // A negative scale becomes 0, whereas the fixed step below ignores zero and negative values and
  // keeps its last good one.
  time.set_timeScale(-1);
  EXPECT_EQ(time.timeScale(), 0);
  time.set_fixedDeltaTime(0.5f);
  time.set_fixedDeltaTime(0);
  time.set_fixedDeltaTime(-1);
  EXPECT_EQ(time.fixedDeltaTime(), 0.5f);
  EXPECT_EQ(time.frameCount(), 0);
}

TEST(TimeTest, EngineTakesItsPhysicsStepFromTheConfig) {
  TempFolder folder;
  EngineConfig config = TestConfig(folder.path());
  config.fixed_delta_time = 0.05f;
  Engine engine(config, std::make_unique<FixedStepClock>(0.1));
  EXPECT_EQ(engine.time().fixedDeltaTime(), 0.05f);
  engine.RunFrame();
  // The 0.1 second frame holds two physics steps of 0.05, so fixed time reaches 0.1 within one
  // frame.
  EXPECT_FLOAT_EQ(engine.time().fixedTime(), 0.1f);
}

}  // namespace
}  // namespace hearth::engine::test

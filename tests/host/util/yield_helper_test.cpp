/*
 * Tests how wait objects are shared between requests, counted and released. The helper keeps its
 * switch, counter and caches in static state, so the fixture resets it around each test. With
 * sharing on, equal requests return the same object; with it off, each request gets a new one, and
 * the counter rises either way. The last test yields one shared wait repeatedly in a real
 * coroutine.
 */
#include "host/util/yield_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/util/test_engine.h"

namespace hearth {
namespace {

using Kind = engine::YieldInstruction::Kind;

class YieldHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { YieldHelper::Reset(); }
  void TearDown() override { YieldHelper::Reset(); }
};

TEST_F(YieldHelperTest, StartsEnabledWithNoRequests) {
  EXPECT_TRUE(YieldHelper::Enable);
  EXPECT_EQ(YieldHelper::useCount, 0);
}

TEST_F(YieldHelperTest, FrameWaitsAreSharedAndCounted) {
  const engine::WaitObject end = YieldHelper::EndOfFrame();
  const engine::WaitObject fixed = YieldHelper::FixUpdate();
  ASSERT_TRUE(end && fixed);
  EXPECT_EQ(end->kind(), Kind::EndOfFrame);
  EXPECT_EQ(fixed->kind(), Kind::FixedUpdate);
  EXPECT_EQ(YieldHelper::EndOfFrame(), end);
  EXPECT_EQ(YieldHelper::FixUpdate(), fixed);
  EXPECT_EQ(YieldHelper::useCount, 4);
}

TEST_F(YieldHelperTest, SecondWaitsAreCachedPerExactValue) {
  const engine::WaitObject half = YieldHelper::GetWaitForSeconds(0.5f);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->kind(), Kind::Seconds);
  EXPECT_FLOAT_EQ(half->seconds(), 0.5f);
  EXPECT_EQ(YieldHelper::GetWaitForSeconds(0.5f), half);
  EXPECT_EQ(YieldHelper::useCount, 2);

  // The very next float above 0.5 gets its own wait: keys are not rounded.
  const engine::WaitObject near = YieldHelper::GetWaitForSeconds(std::nextafter(0.5f, 1.0f));
  EXPECT_NE(near, half);
  // -0.0 equals 0.0 but differs in its sign bit, while NaN does not even equal itself, so neither
  // bitwise nor plain float comparison alone would pass these two checks.
  EXPECT_EQ(YieldHelper::GetWaitForSeconds(0.0f), YieldHelper::GetWaitForSeconds(-0.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(YieldHelper::GetWaitForSeconds(nan), YieldHelper::GetWaitForSeconds(-nan));
  EXPECT_EQ(YieldHelper::useCount, 7);
}

TEST_F(YieldHelperTest, DisabledHandsOutNewWaitsAndLeavesTheCacheAlone) {
  const engine::WaitObject end = YieldHelper::EndOfFrame();
  const engine::WaitObject fixed = YieldHelper::FixUpdate();
  const engine::WaitObject half = YieldHelper::GetWaitForSeconds(0.5f);

  YieldHelper::Enable = false;
  const engine::WaitObject fresh_end = YieldHelper::EndOfFrame();
  // The earlier waits are still held here, so a new object cannot share an address with one of
  // them and compare equal.
  EXPECT_NE(fresh_end, end);
  EXPECT_NE(YieldHelper::EndOfFrame(), fresh_end);
  EXPECT_EQ(fresh_end->kind(), Kind::EndOfFrame);
  EXPECT_NE(YieldHelper::FixUpdate(), fixed);
  const engine::WaitObject fresh_half = YieldHelper::GetWaitForSeconds(0.5f);
  EXPECT_NE(fresh_half, half);
  EXPECT_FLOAT_EQ(fresh_half->seconds(), 0.5f);
  EXPECT_NE(YieldHelper::GetWaitForSeconds(2.0f), YieldHelper::GetWaitForSeconds(2.0f));

  YieldHelper::Enable = true;
  EXPECT_EQ(YieldHelper::GetWaitForSeconds(0.5f), half);
  EXPECT_EQ(YieldHelper::EndOfFrame(), end);
  // 3 requests before the switch, 6 while disabled and 2 after it make 11.
  EXPECT_EQ(YieldHelper::useCount, 11);
}

TEST_F(YieldHelperTest, ClearWaitForSecondsDropsOnlyTheSecondsCache) {
  const engine::WaitObject end = YieldHelper::EndOfFrame();
  const engine::WaitObject half = YieldHelper::GetWaitForSeconds(0.5f);
  YieldHelper::ClearWaitForSeconds();
  const engine::WaitObject again = YieldHelper::GetWaitForSeconds(0.5f);
  EXPECT_NE(again, half);
  EXPECT_EQ(YieldHelper::GetWaitForSeconds(0.5f), again);
  EXPECT_EQ(YieldHelper::EndOfFrame(), end);
}

TEST_F(YieldHelperTest, ScriptSetCounterWrapsInsteadOfOverflowing) {
  // Signed overflow is undefined in C++, and scripts may store the largest int, so the step to the
  // smallest value must be a defined wrap.
  YieldHelper::useCount = std::numeric_limits<int>::max();
  YieldHelper::EndOfFrame();
  EXPECT_EQ(YieldHelper::useCount, std::numeric_limits<int>::min());
}

class Waiter final : public engine::Behaviour {
 public:
  explicit Waiter(engine::SceneObject& owner) : Behaviour(owner) {}
};

engine::Routine WaitThreeTimes(float seconds, int* steps) {
  for (int i = 0; i < 3; ++i) {
    co_yield YieldHelper::GetWaitForSeconds(seconds);
    ++*steps;
  }
}

TEST_F(YieldHelperTest, ARoutineCanWaitOnTheSameSharedObjectRepeatedly) {
  testing::TestEngine engine(0.05);
  auto& waiter = engine->CreateObject("waiter").AddComponent<Waiter>();
  int steps = 0;
  engine->routines().Start(waiter, WaitThreeTimes(0.1f, &steps));
  // A 0.1 s wait spans two steps of 0.05 s, so three waits need about six frames; eight leave room
  // for the start and rounding.
  for (int frame = 0; frame < 8; ++frame) engine->RunFrame();
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(YieldHelper::useCount, 3);
}

}  // namespace
}  // namespace hearth

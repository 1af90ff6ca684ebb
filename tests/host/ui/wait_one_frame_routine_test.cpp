// The routine of WaitOneFrame stepped by hand: it waits once for the shared end-of-frame wait,
// then calls its action exactly once, and refuses to start over.
#include "host/ui/wait_one_frame_routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/util/yield_helper.h"

namespace hearth {
namespace {

TEST(WaitOneFrameRoutineTest, WaitsForTheEndOfTheFrameThenActsOnce) {
  YieldHelper::Reset();
  int calls = 0;
  WaitOneFrameRoutine routine([&calls] { ++calls; });
  EXPECT_EQ(routine.Current(), nullptr);
  EXPECT_TRUE(routine.MoveNext());
  EXPECT_EQ(routine.Current(), YieldHelper::EndOfFrame());
  EXPECT_EQ(routine.Current()->kind(), engine::YieldInstruction::Kind::EndOfFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(routine.Current(), nullptr);
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_EQ(calls, 1);
}

TEST(WaitOneFrameRoutineTest, WithoutAnActionItJustEnds) {
  WaitOneFrameRoutine routine({});
  EXPECT_TRUE(routine.MoveNext());
  EXPECT_FALSE(routine.MoveNext());
}

TEST(WaitOneFrameRoutineTest, ResetIsNotSupported) {
  WaitOneFrameRoutine routine({});
  routine.MoveNext();
  try {
    routine.Reset();
    FAIL() << "Reset returned";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "not supported");
  }
  EXPECT_FALSE(routine.MoveNext());  // still where it was: the action runs now
}

}  // namespace
}  // namespace hearth

// YieldHelper from Lua: shared waits, the request counter and the switch.
#include <gtest/gtest.h>

#include "host/script_test.h"
#include "host/util/yield_helper.h"

namespace hearth {
namespace {

class YieldHelperLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The switch, counter and cached waits are static, so they outlive a test; resetting before
    // Boot gives scripts a known start.
    YieldHelper::Reset();
    Boot();
  }
  void TearDown() override {
    ScriptTest::TearDown();
    YieldHelper::Reset();
  }
};

TEST_F(YieldHelperLuaTest, SharedWaitsAreTheSameObjectWhileEnabled) {
  EXPECT_TRUE(Eval<bool>(R"(
    local a, b = YieldHelper.GetWaitForSeconds(0.5), YieldHelper.GetWaitForSeconds(0.5)
    return rawequal(a, b) and not rawequal(a, YieldHelper.GetWaitForSeconds(0.25))
      and rawequal(YieldHelper.EndOfFrame, YieldHelper.EndOfFrame)
      and rawequal(YieldHelper.FixUpdate, YieldHelper.FixUpdate)
      and not rawequal(YieldHelper.EndOfFrame, YieldHelper.FixUpdate))"));
  // Three timed requests, four reads of EndOfFrame or FixUpdate in pairs and two in the last line
  // make 9. Reading useCount adds nothing.
  EXPECT_EQ(YieldHelper::useCount, 9);
  EXPECT_EQ(Eval<int>("return YieldHelper.useCount"), 9);

  // kept holds the old wait alive, so the new object cannot be mistaken for it through reuse of
  // the same address.
  EXPECT_TRUE(Eval<bool>(R"(
    local kept = YieldHelper.GetWaitForSeconds(0.5)
    YieldHelper.ClearWaitForSeconds()
    return not rawequal(kept, YieldHelper.GetWaitForSeconds(0.5)))"));
}

TEST_F(YieldHelperLuaTest, DisabledEveryRequestGetsANewWaitAndIsStillCounted) {
  Exec("YieldHelper.Enable = false YieldHelper.useCount = 100");
  EXPECT_FALSE(YieldHelper::Enable);
  EXPECT_FALSE(Eval<bool>(
      "return rawequal(YieldHelper.GetWaitForSeconds(1), YieldHelper.GetWaitForSeconds(1))"));
  EXPECT_FALSE(Eval<bool>("return rawequal(YieldHelper.EndOfFrame, YieldHelper.EndOfFrame)"));
  // Starting from the 100 set by the script, two timed and two end-of-frame requests give 104.
  EXPECT_EQ(YieldHelper::useCount, 104);
}

}  // namespace
}  // namespace hearth

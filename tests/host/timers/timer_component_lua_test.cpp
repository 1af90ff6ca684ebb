// Script timers through the real host: ClientApp.Timer's two wheels, handlers as Lua functions,
// the handler's result, and the wheel sets a script reaches as TimerHelper.
#include <gtest/gtest.h>

#include "host/script_test.h"
#include "host/timers/timer_component.h"

namespace hearth {
namespace {

using testing::Snippet;

// Handlers count their runs in the Lua table runs, one key per timer, and the C++ side reads the
// counts back after a chosen number of frames.
class TimerComponentLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A little more than one 20 ms tick per frame: exactly one tick per frame for the first 19.
    Boot(0.021);
    Exec("runs = {}");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // A key that was never written reads as 0, so a timer that never ran needs no entry.
  int Runs(const std::string& key) { return Eval<int>("return runs['" + key + "'] or 0"); }
};

TEST_F(TimerComponentLuaTest, ARepeatingTimerFiresAfterFramesAndStopsOnFalse) {
  // 100 ms is five 20 ms slots past the current one, which the first tick takes, so the run comes
  // on the sixth. Re-arming counts from the run, which makes it six more frames each time.
  Exec(R"(
    serial = ClientApp.Timer:Add(100, 100, function(sn)
      runs.a = (runs.a or 0) + 1
      last_sn = sn
      return runs.a < 3
    end))");
  EXPECT_EQ(Eval<int>("return ClientApp.Timer.helper.Count"), 1);
  Frames(5);
  EXPECT_EQ(Runs("a"), 0);  // 100 ms away: the sixth tick takes it
  Frames(1);
  EXPECT_EQ(Runs("a"), 1);
  EXPECT_TRUE(Eval<bool>("return last_sn == serial"));
  Frames(6);
  EXPECT_EQ(Runs("a"), 2);
  Frames(6);
  EXPECT_EQ(Runs("a"), 3);
  Frames(20);
  EXPECT_EQ(Runs("a"), 3);  // the third run returned false
  EXPECT_EQ(Eval<int>("return ClientApp.Timer.helper.Count"), 0);
  EXPECT_EQ(Eval<int>("return ClientApp.Timer.tiemrCount"), 0);
}

// Values that Lua itself treats as true, such as 1 or a table, end the timer too. Only the first
// result counts, so "true, false" goes on.
TEST_F(TimerComponentLuaTest, OnlyTheBooleanTrueKeepsARepeatingTimerGoing) {
  const Snippet results[] = {
      {"return true", "5"}, {"return false", "1"}, {"", "1"},          {"return nil", "1"},
      {"return 1", "1"},    {"return 'yes'", "1"}, {"return {}", "1"}, {"return true, false", "5"},
  };
  int key = 0;
  for (const Snippet& r : results) {
    const std::string name = "k" + std::to_string(key++);
    // A cycle of 1 ms re-arms the timer for the very next tick.
    Exec("ClientApp.Timer:Add(0, 1, function() runs." + name + " = (runs." + name + " or 0) + 1 " +
         r.code + " end)");
  }
  Frames(5);
  key = 0;
  for (const Snippet& r : results) {
    EXPECT_EQ(std::to_string(Runs("k" + std::to_string(key++))), r.expected) << r.code;
  }
}

TEST_F(TimerComponentLuaTest, ScaledTimersStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
  Exec(R"(
    local function count(key) return function() runs[key] = (runs[key] or 0) + 1 return true end end
    ClientApp.Timer:Add(0, 1, count('scaled'))
    ClientApp.Timer:AddUnscaled(0, 1, count('unscaled')))");
  Exec("Time.timeScale = 0");
  // A scaled delta of 0 completes no tick, so the timer keeps its place and runs again once the
  // scale returns: 3 runs in 3 frames, against 5 + 3 = 8 unscaled.
  Frames(5);
  EXPECT_EQ(Runs("scaled"), 0);
  EXPECT_EQ(Runs("unscaled"), 5);
  Exec("Time.timeScale = 1");
  Frames(3);
  EXPECT_EQ(Runs("scaled"), 3);
  EXPECT_EQ(Runs("unscaled"), 8);
}

TEST_F(TimerComponentLuaTest, DeletingCancelsOnlyTheTimerOfThatWheel) {
  // Both timers hold serial 1, so a Delete that reached the wrong wheel would cancel the other
  // one. 999 was never issued and must be ignored without an error.
  Exec(R"(
    scaled = ClientApp.Timer:Add(40, 0, function() runs.scaled = 1 end)
    unscaled = ClientApp.Timer:AddUnscaled(40, 0, function() runs.unscaled = 1 end)
    assert(scaled == 1 and unscaled == 1, "each wheel issues its own serials")
    ClientApp.Timer:Delete(scaled)
    ClientApp.Timer:Delete(999)
    ClientApp.Timer:DeleteUnscaled(999))");
  Frames(3);
  EXPECT_EQ(Runs("scaled"), 0);
  EXPECT_EQ(Runs("unscaled"), 1);
  Exec(R"(
    again = ClientApp.Timer:AddUnscaled(40, 0, function() runs.again = 1 end)
    ClientApp.Timer:DeleteUnscaled(again))");
  Frames(3);
  EXPECT_EQ(Runs("again"), 0);
}

TEST_F(TimerComponentLuaTest, TheWheelSetsAreReachableAsTimerHelpers) {
  // With two arguments add makes a one-shot timer, with three it takes a cycle as well. The
  // deletion on the other helper must leave this one's count alone.
  Exec(R"(
    local helper = ClientApp.Timer.helper
    assert(helper == ClientApp.Timer.helper and helper ~= ClientApp.Timer.unscaledTimeHelper)
    once = helper:add(0, function(sn) runs.once = sn end)
    cancelled = ClientApp.Timer.unscaledTimeHelper:add(0, 0, function() runs.cancelled = 1 end)
    ClientApp.Timer.unscaledTimeHelper:del(cancelled)
    counted = helper.Count)");
  EXPECT_EQ(Eval<int>("return counted"), 1);
  EXPECT_EQ(engine_->FindObjectsOfType<TimerComponent>().front()->helper.Count(), 0 + 1);
  Frames(2);
  // The handler stores the serial it is given, so this compares it with what add returned.
  EXPECT_EQ(Runs("once"), Eval<int>("return once"));
  EXPECT_EQ(Runs("cancelled"), 0);
  EXPECT_EQ(Eval<int>("return ClientApp.Timer.helper.Count"), 0);
  EXPECT_EQ(ErrorOf("ClientApp.Timer.helper.Count = 3"),
            "test:1: cannot set read-only property 'Count' of TimerHelper");
  EXPECT_EQ(ErrorOf("ClientApp.Timer:Add(1, 1)"),
            "test:1: bad argument #3 to 'Add' (function expected, got no value)");
}

TEST_F(TimerComponentLuaTest, AHelperKeptPastItsComponentReportsTheComponentGone) {
  // A Lua reference does not keep the wheel set usable: once the component is destroyed, a
  // property read and a method call both raise an error.
  Exec("kept = ClientApp.Timer.helper");
  engine_->Destroy(*ClientApp::Component<TimerComponent>(), true);
  EXPECT_EQ(ErrorOf("return kept.Count"),
            "test:1: the TimerComponent of this TimerHelper has been destroyed");
  EXPECT_EQ(ErrorOf("kept:add(0, function() end)"),
            "test:1: the TimerComponent of this TimerHelper has been destroyed");
}

TEST_F(TimerComponentLuaTest, AScriptMayBuildAWheelSetOfItsOwn) {
  // The first add goes through pcall, with own passed by hand as self, because it must fail. Count
  // is read before release, which drops the timers.
  EXPECT_EQ(Eval<int>(R"(
    local own = TimerHelper()
    local ok, e = pcall(own.add, own, 0, function() end)
    assert(not ok, "a wheel set is not ready before init")
    own:init()
    own:add(100, 0, function() end)
    own:add(200, function() end)
    local n = own.Count
    own:release()
    return n)"),
            2);
}

}  // namespace
}  // namespace hearth

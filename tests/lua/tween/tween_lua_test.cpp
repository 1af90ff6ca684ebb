// Tweens from scripts on the engine's list (fixed 0.1 s frames): the enumerations, values of
// each kind moved through script getters and setters, chaining, loops, unscaled time, kills,
// callbacks that change the list, dead targets and script errors.
#include "lua/tween/tween_lua.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "lua/platform/platform_fixture.h"
#include "tween/tweens.h"

namespace hearth::lua::tween::testing {
namespace {

using platform::testing::Case;

// Adds the tween bindings to the platform state and gives scripts one global number with a getter
// and setter. Tweens built on get and set therefore share value, and the last one to write it
// wins.
class TweenLuaTest : public platform::testing::PlatformTest {
 protected:
  TweenLuaTest() {
    Register(*state_, *engine_);
    Exec(R"(
      value = 0
      function get() return value end
      function set(v) value = v end)");
  }
  // The engine's native list, for checking the count without going through the script bindings.
  hearth::tween::Tweens& tweens() { return hearth::tween::Tweens::Of(*engine_); }
};

TEST_F(TweenLuaTest, EnumerationsAreTablesOfTheLibrarysNumbers) {
  const Case cases[] = {
      {"unset", "return Ease.Unset", "0"},      {"linear", "return Ease.Linear", "1"},
      {"out quad", "return Ease.OutQuad", "6"}, {"in elastic", "return Ease.InElastic", "23"},
      {"last", "return Ease.InOutFlash", "35"}, {"restart", "return LoopType.Restart", "0"},
      {"yoyo", "return LoopType.Yoyo", "1"},    {"incremental", "return LoopType.Incremental", "2"},
  };
  ExpectCases(cases);
}

TEST_F(TweenLuaTest, AScriptTweenRunsPerFrameAndCallsBackThenEnds) {
  // Ease.Linear makes the expected values plain fractions of the way. The setters return the
  // handle they were called on, which same keeps for comparison with t.
  Exec(R"(
    updates, completions = 0, 0
    t = Tweens.To(get, set, 10, 1)
    same = t:SetEase(Ease.Linear):OnUpdate(function() updates = updates + 1 end)
        :OnComplete(function() completions = completions + 1 end))");
  // Five frames of 0.1 s are half of the one-second tween, so value has gone from 0 to 5.
  RunFrames(5);
  const Case half[] = {
      {"half way", "return string.format('%.2f', value)", "5.00"},
      {"chained handles are the tween", "return same == t", "true"},
      {"active", "return t:IsActive() and t:IsPlaying()", "true"},
      {"counted", "return Tweens.activeCount", "1"},
  };
  ExpectCases(half);
  // Eleven frames in all, one more than the tween needs. The extra frame shows that an ended tween
  // neither updates again nor completes twice: updates stays at 10 and completions at 1.
  RunFrames(6);
  const Case done[] = {
      {"end", "return value", "10.0"},
      {"updates", "return updates", "10"},
      {"completed once", "return completions", "1"},
      {"ended", "return t:IsActive()", "false"},
      {"nothing left", "return Tweens.activeCount", "0"},
  };
  ExpectCases(done);
}

TEST_F(TweenLuaTest, EveryValueKindMovesFromScripts) {
  Exec(R"(
    v2, v3, v4 = Vector2(0, 0), Vector3(0, 0, 0), Vector4(0, 0, 0, 0)
    c, q, n = Color(0, 0, 0, 0), Quaternion.identity, 0
    Tweens.To(function() return v2 end, function(v) v2 = v end, Vector2(2, 4), 1):SetEase(Ease.Linear)
    Tweens.To(function() return v3 end, function(v) v3 = v end, Vector3(2, 4, 6), 1):SetEase(Ease.Linear)
    Tweens.To(function() return v4 end, function(v) v4 = v end, Vector4(2, 4, 6, 8), 1):SetEase(Ease.Linear)
    Tweens.To(function() return c end, function(v) c = v end, Color(1, 1, 1, 1), 1):SetEase(Ease.Linear)
    Tweens.To(function() return q end, function(v) q = v end, Quaternion.Euler(0, 90, 0), 1):SetEase(Ease.Linear)
    Tweens.ToInt(function() return n end, function(v) n = v end, 5, 1):SetEase(Ease.Linear))");
  // Half of one second, so each kind should sit midway between its start and end. The rotation is
  // 45 of 90 degrees, and the integer's 2.5 rounds to 3; math.type checks that the setter received
  // a Lua integer, not a float.
  RunFrames(5);
  const Case cases[] = {
      {"vector2", "return string.format('%.1f %.1f', v2.x, v2.y)", "1.0 2.0"},
      {"vector3", "return string.format('%.1f %.1f %.1f', v3.x, v3.y, v3.z)", "1.0 2.0 3.0"},
      {"vector4", "return string.format('%.1f %.1f', v4.z, v4.w)", "3.0 4.0"},
      {"color", "return string.format('%.1f %.1f', c.r, c.a)", "0.5 0.5"},
      {"rotation", "return string.format('%.1f', Quaternion.Angle(Quaternion.identity, q))",
       "45.0"},
      {"int, rounded", "return math.type(n) .. ' ' .. n", "integer 3"},
  };
  ExpectCases(cases);
}

TEST_F(TweenLuaTest, LoopsDelaysSpeedAndUnscaledTime) {
  // With timeScale at 0, only tweens given SetUpdate(true) advance. SetSpeedBased turns the last
  // argument of speedy from a duration into units per second, so 4 units at 2 take two seconds.
  // Incremental loops carry on from where the previous cycle ended, so 1.6 cycles of one unit read
  // 1.60 instead of falling back to 0.60.
  Exec(R"(
    Time.timeScale = 0
    a, b, s = 0, 0, 0
    scaled = Tweens.To(function() return a end, function(v) a = v end, 1, 0.5)
    unscaled = Tweens.To(function() return b end, function(v) b = v end, 1, 0.5)
        :SetUpdate(true):SetEase(Ease.Linear):SetLoops(3, LoopType.Incremental):SetDelay(0.2)
    speedy = Tweens.To(function() return s end, function(v) s = v end, 4, 2)
        :SetSpeedBased():SetUpdate(true):SetEase(Ease.Linear))");
  RunFrames(10);  // 0.2 s delay, then 1.6 cycles of 0.5 s; 4 units at 2 per second: half way
  const Case cases[] = {
      {"scaled holds", "return a", "0.0"},
      {"incremental loops", "return string.format('%.2f', b)", "1.60"},
      {"speed", "return string.format('%.2f', s)", "2.00"},
  };
  ExpectCases(cases);
}

TEST_F(TweenLuaTest, KillsAndCallbacksThatChangeTheList) {
  // One update callback changes the list while a frame is running it: it kills another tween with
  // completion, starts a new one and then kills its own tween without completion. The log should
  // hold 'other' once and never 'killer'.
  Exec(R"(
    log = {}
    other = Tweens.To(get, set, 100, 1):OnComplete(function() log[#log + 1] = 'other' end)
    killer = Tweens.To(get, set, 1, 1):OnUpdate(function()
      other:Kill(true)
      chained = Tweens.To(get, set, -5, 1)
      killer:Kill()
    end):OnComplete(function() log[#log + 1] = 'killer' end))");
  RunFrames(1);
  const Case after[] = {
      {"killed others complete once", "return table.concat(log, ',')", "other"},
      {"the new one runs", "return chained:IsActive()", "true"},
      {"the killer is gone", "return killer:IsActive()", "false"},
  };
  ExpectCases(after);
  // Together with chained, which is still running, these make the three tweens that the first case
  // below kills.
  Exec(R"(
    stopped = Tweens.To(get, set, 50, 1)
    done = Tweens.To(get, set, 50, 1):OnComplete(function() log[#log + 1] = 'done' end))");
  // The cases run in order on shared state. KillAll without an argument skips completion
  // callbacks, and Complete on an ended handle does nothing, so the log stays at 'other'. Complete
  // on a live tween writes its end value at once and ends it, which leaves a single tween for the
  // last case to count.
  const Case kills[] = {
      {"kill all counts", "return Tweens.KillAll()", "3"},
      {"completes nothing", "return table.concat(log, ',')", "other"},
      {"already ended", "done:Complete(); return table.concat(log, ',')", "other"},
      {"complete", "t = Tweens.To(get, set, 7, 1); t:Complete(); return value", "7.0"},
      {"kill all with completion",
       "Tweens.To(get, set, 9, 1):OnComplete(function() log[#log + 1] = 'all' end)"
       "\nreturn Tweens.KillAll(true) .. ' ' .. value .. ' ' .. log[#log]",
       "1 9.0 all"},
  };
  ExpectCases(kills);
}

TEST_F(TweenLuaTest, ATargetThatDiesEndsItsTweenQuietly) {
  // Both accessors reach through box, so running either after the object is gone would raise a
  // script error. SetTarget ties the tween's life to the object.
  Exec(R"(
    box = SceneObject('Box')
    ended = false
    t = Tweens.To(function() return box.transform.localPosition end,
                  function(v) box.transform.localPosition = v end, Vector3(10, 0, 0), 1)
        :SetTarget(box):OnComplete(function() ended = true end))");
  RunFrames(2);
  engine_->Destroy(*engine_->Find("Box"), true);
  RunFrames(2);
  // The tween has ended, but not by completing: OnComplete did not run.
  EXPECT_EQ(Eval("return tostring(t:IsActive()) .. ' ' .. tostring(ended)"), "false false");
  EXPECT_EQ(log_.CountType(engine::LogType::Exception), 0) << log_.Dump();
}

TEST_F(TweenLuaTest, ScriptErrorsAreArgumentErrorsOrLoggedLines) {
  // A number outside an enumeration is refused in the chained call itself, so the script gets the
  // error.
  const Case errors[] = {
      {"ease", "Tweens.To(get, set, 1, 1):SetEase(99)", "easing kind"},
      {"loop type", "Tweens.To(get, set, 1, 1):SetLoops(2, 7)", "loop type"},
  };
  ExpectErrors(errors);
  // Each case above created its tween before the chained call failed, so those tweens are still on
  // the list. KillAll removes them; otherwise the count at the end could not be 0.
  Exec(R"(
    Tweens.KillAll()
    Tweens.To(get, function() error('setter broke') end, 1, 1)
    Tweens.To(get, set, 1, 0.1):OnComplete(function() error('completion broke') end))");
  // The 0.1 s tween completes within these two frames. The other lasts a second, so it can leave
  // the list this early only because its setter failed.
  RunFrames(2);
  EXPECT_TRUE(log_.Contains("setter broke")) << log_.Dump();
  EXPECT_TRUE(log_.Contains("tween completion: ")) << log_.Dump();
  EXPECT_EQ(tweens().active_count(), 0);
}

}  // namespace
}  // namespace hearth::lua::tween::testing

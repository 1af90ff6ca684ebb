// Tweens from scripts, run by the stage on unscaled time: position axes, scale and alpha with a
// delay, a completion callback and Kill.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"

namespace hearth::lua::uikit::testing {
namespace {

class UiTweenLuaTest : public UikitTest {
 protected:
  UiTweenLuaTest() {
    Exec(R"(
      box = UiComponent()
      UiRoot.inst:AddChild(box))");
  }
};

TEST_F(UiTweenLuaTest, TweensRunOnUnscaledTimeAndCallBackOnce) {
  Exec(R"(
    Time.timeScale = 0
    done = {}
    box:TweenMoveX(100, 0.4):OnComplete(function() done[#done + 1] = 'x' end)
    box:TweenFade(0, 0.2):SetDelay(0.2)
    scale = box:TweenScale(Vector2(3, 3), 0.2))");
  RunFrames(2);
  const Case half[] = {
      {"x", "return box.x", "50.0"},
      {"scale done", "return box.scaleX .. ' ' .. tostring(scale.finished)", "3.0 true"},
      {"alpha waits", "return box.alpha", "1.0"},
      {"tweening", "return box:IsTweening()", "true"},
  };
  ExpectCases(half);
  RunFrames(2);
  const Case done[] = {
      {"x", "return box.x", "100.0"},
      {"alpha", "return box.alpha", "0.0"},
      {"called once", "return table.concat(done, ',')", "x"},
      {"nothing left", "return box:IsTweening()", "false"},
  };
  ExpectCases(done);
}

TEST_F(UiTweenLuaTest, KillingStopsOrCompletesAndAFailingCallbackIsLogged) {
  Exec(R"(
    t = box:TweenMoveY(100, 1)
    t:OnComplete(function() completed = true end)
    box:TweenFade(0.5, 1):OnComplete(function() error('no fade') end))");
  RunFrames(5);
  Exec("t:Kill()");
  EXPECT_EQ(Eval("return box.y .. ' ' .. tostring(t.finished) .. ' ' .. tostring(completed)"),
            "50.0 true nil");
  Exec("box:KillTweens(true)");
  EXPECT_EQ(Eval("return box.alpha"), "0.5");
  EXPECT_TRUE(Logged("UI tween completion"));
  EXPECT_TRUE(Logged("no fade"));
  Exec("box:TweenMoveX(5, 1); box:Dispose()");
  RunFrames(1);  // a disposed object ends its tweens
  EXPECT_EQ(root().running_tweens(), 0u);
}

}  // namespace
}  // namespace hearth::lua::uikit::testing

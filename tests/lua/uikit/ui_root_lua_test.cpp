// The UI root from scripts: the stage's root, its scale, what touches hit, captured touches and
// drag and drop with a payload.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"

namespace hearth::lua::uikit::testing {
namespace {

class UiRootLuaTest : public UikitTest {
 protected:
  UiRootLuaTest() {
    Exec(R"(
      root = UiRoot.inst
      main = UiPackageRegistry.inst:CreateObject("Hud", "Main")
      root:AddChild(main)
      ok = main:GetChild("ok"); panel = main:GetChild("panel"))");
  }
};

TEST_F(UiRootLuaTest, TheStagesRootWithItsScaleAndTouchState) {
  const Case cases[] = {
      {"one root", "return UiRoot.inst == root and rawequal(UiRoot.inst, root)", "true"},
      {"the screen before a scale",
       "return root.width .. 'x' .. root.height .. ' ' .. "
       "root.contentScaleFactor",
       "1280.0x720.0 1.0"},
      {"hit test", "return root:HitTest(150, 130) == ok", "true"},
      {"hit the window", "return root:HitTest(1270, 10) == main", "true"},
      {"hit nothing",
       "main.visible = false local hit = root:HitTest(1270, 10) "
       "main.visible = true return hit == root",
       "true"},
      {"no touch", "return root:TouchPosition(0)", "nil"},
      {"no touch target", "return root.touchTarget", "nil"},
      {"screen to root", "return root:ScreenToRoot(640, 360)", "(640.00, 360.00)"},
  };
  ExpectCases(cases);
  Exec("root:SetContentScaleFactor(720, 1280, ScreenMatchMode.MatchWidthOrHeight)");
  RunFrames(1);
  const Case scaled[] = {
      {"factor", "return string.format('%.4f', root.contentScaleFactor)", "0.5625"},
      {"size", "return math.floor(root.width) .. 'x' .. math.floor(root.height)", "2275x1280"},
      {"screen to root", "return root:ScreenToRoot(640, 360)", "(1137.78, 640.00)"},
  };
  ExpectCases(scaled);
}

TEST_F(UiRootLuaTest, TouchTargetPositionAndCapturedTouches) {
  engine_->input().InjectTouch(2, EnginePoint(150, 130));
  RunFrames(1);
  const Case down[] = {
      {"target", "return root.touchTarget == ok", "true"},
      {"on the ui", "return root.touchOnUi", "true"},
      {"position", "return root:TouchPosition(2)", "(150.00, 130.00)"},
      {"down", "return tostring(root:IsTouchDown(2)) .. tostring(root:IsTouchDown(3))",
       "truefalse"},
  };
  ExpectCases(down);
  Exec(R"(
    moves = 0
    panel:AddEventListener('touchMove', function() moves = moves + 1 end)
    captured = root:CaptureTouch(panel, 2))");
  engine_->input().InjectTouch(2, EnginePoint(600, 650));
  RunFrames(1);
  engine_->input().InjectTouch(2, EnginePoint(600, 650), true);
  RunFrames(1);
  EXPECT_EQ(Eval("return tostring(captured) .. ' ' .. moves"), "true 1");
  EXPECT_EQ(Eval("return root:CaptureTouch(panel, 2)"), "false");  // it has ended
}

TEST_F(UiRootLuaTest, DraggingCarriesThePayloadToTheDropTarget) {
  Exec(R"(
    drops = {}
    panel:AddEventListener('drop', function(e)
      drops[#drops + 1] = e.data.item .. ' at ' .. math.floor(e.x) .. ',' .. math.floor(e.y)
    end)
    ok:AddEventListener('touchBegin', function(e)
      started = root:StartDrag(ok, e.touchId, {item = 'sword'})
    end)
    ok:AddEventListener('dragEnd', function(e) ended = e.type end))");
  Swipe(1, 150, 130, 1100, 600);
  EXPECT_EQ(Eval("return tostring(started) .. ' ' .. ended"), "true dragEnd");
  EXPECT_EQ(Eval("return table.concat(drops, '|')"), "sword at 1100,600");
  EXPECT_EQ(Eval("return ok.x .. ',' .. ok.y"), "1050.0,570.0");
  EXPECT_EQ(Eval("return root.dragged"), "nil");

  // A drag-end listener that prevents the default keeps the drop from happening.
  Exec("ok:SetEventListener('dragEnd', function(e) e:PreventDefault() end)");
  Exec("ok:SetPosition(100, 100)");
  Swipe(1, 150, 130, 1100, 600);
  EXPECT_EQ(Eval("return #drops"), "1");
  EXPECT_EQ(Eval("return root:StartDrag(ok, 9)"), "false");
}

TEST_F(UiRootLuaTest, FocusAndTheDraggedObject) {
  Exec("panel:RequestFocus()");
  EXPECT_EQ(Eval("return root.focus == panel"), "true");
  engine_->input().InjectTouch(1, EnginePoint(150, 130));
  RunFrames(1);
  Exec("root:StartDrag(ok, 1)");
  EXPECT_EQ(Eval("return root.dragged == ok"), "true");
  Exec("root:CancelDrag()");
  EXPECT_EQ(Eval("return root.dragged"), "nil");
}

}  // namespace
}  // namespace hearth::lua::uikit::testing

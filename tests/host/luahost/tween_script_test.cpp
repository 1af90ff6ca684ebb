// Tweens in the host's own script state: a game script's tween runs on the booted engine's
// frames, and the engine's list is not the UI root's (Tweens.KillAll leaves the UI's tweens).
#include <gtest/gtest.h>

#include "host/script_test.h"

namespace hearth {
namespace {

class TweenScriptTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot(0.1);
  }
};

TEST_F(TweenScriptTest, AGameScriptTweensThroughTheHostsFrames) {
  Exec(R"(
    box = SceneObject('Box')
    moved = nil
    Tweens.To(function() return box.transform.localPosition end,
              function(v) box.transform.localPosition = v end, Vector3(0, 4, 0), 0.4)
        :SetEase(Ease.Linear):SetTarget(box):OnComplete(function() moved = box.transform.localPosition.y end)
    panel = UiComponent()
    UiRoot.inst:AddChild(panel)
    panel:TweenMoveX(100, 1))");
  engine_->RunFrame();
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return string.format('%.1f', box.transform.localPosition.y)"),
            "2.0");
  EXPECT_EQ(Eval<int>("return Tweens.KillAll()"), 1);
  EXPECT_TRUE(Eval<bool>("return moved == nil and panel:IsTweening()"));
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return string.format('%.1f', panel.x)"), "30.0");
}

}  // namespace
}  // namespace hearth

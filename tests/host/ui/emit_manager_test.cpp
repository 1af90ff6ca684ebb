// Floating numbers through the real host: the manager's layer and pool, the look per number
// type, the animation and the recycling.
#include "host/ui/emit_manager.h"

#include <gtest/gtest.h>

#include "host/ui/ui_helpers_test.h"
#include "uikit/stage_component.h"

namespace hearth {
namespace {

using testing::Snippet;

class EmitManagerTest : public testing::UiHelpersTest {
 protected:
  void SetUp() override {
    UiHelpersTest::SetUp();
    camera_ = &AddMainCamera();
    engine::SceneObject& hero = engine_->CreateObject("Hero");
    hero.transform().set_position({1, 2, 5});
    hero_ = &hero.transform();
    EmitManager::SetFont(1, "ui://Helpers/digits");
  }
  EmitManager& manager() { return *EmitManager::inst(*engine_); }
  std::shared_ptr<EmitComponent> Shown(int index = 0) {
    return manager().view()->GetChildAt(index).As<EmitComponent>().get();
  }
  // Where the hero shows on the UI root, startpos not yet taken off.
  uikit::Point HeroOnScreen() {
    engine::Vector3 screen = camera_->WorldToScreenPoint(hero_->position());
    return root().ScreenToRoot(
        uikit::StageComponent::ToolkitScreenPoint(*engine_, {screen.x, screen.y}));
  }

  engine::Camera* camera_ = nullptr;
  engine::Transform* hero_ = nullptr;
};

TEST_F(EmitManagerTest, TheManagerHasItsLayerInTheRootAndDefaults) {
  EXPECT_EQ(manager().view()->parent(), &root());
  EXPECT_EQ(manager().view()->sorting_order(), 16);
  EXPECT_FLOAT_EQ(manager().lifetimes, 1.5f);
  EXPECT_EQ(manager().FontSize, 20);
  ASSERT_EQ(EmitManager::fontDic.count(0), 1u);  // the toolkit's default font at creation
  const Snippet cases[] = {
      {"return EmitManager.inst.view == UiRoot.inst:GetChildAt(0)", "true"},
      {"return EmitManager.fontDic[1]", "ui://Helpers/digits"},
      {"EmitManager.SetFont(2, 'Big') return EmitManager.fontDic[2]", "Big"},
      {"return EmitManager.inst.lifetimes .. ' ' .. EmitManager.inst.FontSize", "1.5 20"},
  };
  for (const Snippet& c : cases) {
    EXPECT_EQ(Eval<std::string>("return tostring((function() " + std::string(c.code) + " end)())"),
              c.expected)
        << c.code;
  }
}

TEST_F(EmitManagerTest, TypeZeroGetsTheDarkBlueStrokeAndOtherTypesNone) {
  manager().Emit(hero_, 0, "[color=#FF0000]-99[/color]", true, 10, 30);
  auto zero = Shown();
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->sorting_order(), 17);
  EXPECT_EQ(zero->numberText()->format().stroke_width, 2);
  EXPECT_EQ(zero->numberText()->format().stroke_color, 0x0E0E7BFFu);
  EXPECT_EQ(zero->numberText()->format().font, EmitManager::fontDic[0]);
  EXPECT_TRUE(zero->numberText()->markup());
  EXPECT_EQ(zero->numberText()->text(), "[color=#FF0000]-99[/color]");
  EXPECT_FALSE(zero->touchable());
  EXPECT_EQ(zero->numberText()->auto_size(), uikit::TextAutoSize::Both);

  // Type 1 from a script, in a bitmap font: no stroke, and the shared font takes FontSize.
  Exec(
      "EmitManager.inst.FontSize = 33; EmitManager.inst:Emit(SceneObject.Find('Hero').transform, "
      "1, '-5', false, 0, 0)");
  auto one = Shown(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->numberText()->format().stroke_width, 0);
  EXPECT_EQ(one->numberText()->format().font, "ui://Helpers/digits");
  EXPECT_EQ(stage().packages().GetBitmapFont("ui://Helpers/digits")->size, 33);
  EXPECT_EQ(one->sorting_order(), 0);
}

TEST_F(EmitManagerTest, ANumberPopsRisesFadesAndIsRecycledWhenItsTimeIsUp) {
  manager().Emit(hero_, 0, "-1", false, 10, 30);
  auto number = Shown();
  ASSERT_NE(number, nullptr);
  const uikit::Point start = HeroOnScreen();
  EXPECT_EQ(number->position(), (uikit::Point{start.x, start.y - 10}));
  EXPECT_FLOAT_EQ(number->alpha(), 1);
  Frames(1);  // 0.1 s: the pop (0.06 s) is over, settling back
  EXPECT_GT(number->scale().x, 1.0f);
  Frames(1);  // settled; rising now
  EXPECT_EQ(number->scale(), (uikit::Point{1, 1}));
  Frames(5);  // 0.7 s: fading after its 0.5 s delay
  EXPECT_LT(number->alpha(), 1.0f);
  EXPECT_GT(number->alpha(), 0.0f);
  Frames(7);  // 1.4 s: the animation (about 1.16 s) is over
  EXPECT_FLOAT_EQ(number->alpha(), 0);
  EXPECT_FLOAT_EQ(number->position().y, start.y - 10 - 30);
  EXPECT_EQ(manager().pooled_count(), 0u);
  Frames(2);  // 1.6 s: past its 1.5 s lifetime
  EXPECT_EQ(number->parent(), nullptr);
  EXPECT_EQ(number->position(), EmitManager::kParking);
  EXPECT_EQ(manager().pooled_count(), 1u);
  EXPECT_EQ(number->owner(), nullptr);

  // The next number reuses it; one that once was type 0 keeps its sorting order.
  manager().Emit(hero_, 1, "-2", false, 0, 0);
  EXPECT_EQ(Shown(), number);
  EXPECT_EQ(manager().pooled_count(), 0u);
  EXPECT_EQ(number->sorting_order(), 17);
  EXPECT_EQ(number->numberText()->format().stroke_width, 0);
  EXPECT_FLOAT_EQ(number->lifetimes, 1.5f);
}

TEST_F(EmitManagerTest, NumbersThatCannotShowShowNothingAndStayInThePool) {
  manager().Emit(nullptr, 0, "-1", false, 0, 0);
  EXPECT_EQ(manager().view()->child_count(), 0);
  EXPECT_EQ(manager().pooled_count(), 0u);  // nothing was even taken

  manager().Emit(hero_, 5, "-1", false, 0, 0);
  EXPECT_TRUE(Logged("错误字体类型: 5"));
  EXPECT_EQ(manager().view()->child_count(), 0);
  EXPECT_EQ(manager().pooled_count(), 1u);

  camera_->set_enabled(false);  // a disabled main camera is none
  manager().Emit(hero_, 0, "-1", false, 0, 0);
  EXPECT_EQ(manager().view()->child_count(), 0);
  EXPECT_EQ(manager().pooled_count(), 1u);
}

TEST_F(EmitManagerTest, ReturnedComponentsAreParkedOnceAndDisposedWithTheManager) {
  manager().Emit(hero_, 0, "-1", false, 0, 0);
  auto number = Shown();
  Exec("n = EmitManager.inst.view:GetChildAt(0); n.lifetimes = 0.25");
  EXPECT_FLOAT_EQ(number->lifetimes, 0.25f);
  Exec("EmitManager.inst:ReturnComponent(n); EmitManager.inst:ReturnComponent(n)");
  EXPECT_EQ(manager().pooled_count(), 1u);
  EXPECT_EQ(number->parent(), nullptr);
  EXPECT_FALSE(root().IsTweening(*number));
  engine_->Destroy(manager().scene_object(), true);
  EXPECT_TRUE(number->disposed());
}

}  // namespace
}  // namespace hearth

// What the application entry does for the windows: the escape key read through engine input
// each frame, the UI root's touch target for scripts, and the UI root's windows disposed when
// the entry goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/ui/window_test.h"

namespace hearth {
namespace {

class ClientAppWindowsTest : public testing::WindowTest {};

TEST_F(ClientAppWindowsTest, OnlyAFrameInWhichEscapeGoesDownEscapes) {
  AddScript("ui.test.stay", R"(
    function OnOpen() self.isCloseOnEsc = false end
    function OnEscape() note('escape') end)");
  Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', UILuaData('ui.test.stay'))");
  Settle();
  engine_->input().InjectKey(engine::KeyCode::Escape, true);
  Frames(3);  // held down: one escape
  engine_->input().InjectKey(engine::KeyCode::Escape, false);
  engine_->input().InjectKey(engine::KeyCode::Return, true);
  Frames(2);
  EXPECT_EQ(notes(), "escape");
}

TEST_F(ClientAppWindowsTest, TouchTargetIsTheObjectUnderTheLatestTouch) {
  EXPECT_TRUE(Eval<bool>("return ClientApp.touchTarget == nil"));
  AddScript("ui.test.side", R"(
    function OnOpen() self:GetOrCreateWindow('Side', nil, false):SetPosition(100, 100) end)");
  Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', UILuaData('ui.test.side'))");
  Settle();
  engine_->input().InjectTouch(0, {150, static_cast<float>(engine_->screen().height()) - 150});
  Frames();
  const auto target = ClientApp::touchTarget(*engine_);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), "Side");
  EXPECT_EQ(Eval<std::string>("return ClientApp.touchTarget.name"), "Side");
}

TEST_F(ClientAppWindowsTest, DestroyingTheEntryDisposesTheRootsChildren) {
  auto loose = std::make_shared<uikit::UiComponent>();
  auto other = std::make_shared<uikit::UiComponent>();
  root().AddChild(loose);
  root().AddChild(other);
  engine_->Destroy(*engine_->Find("ClientApp"), true);
  EXPECT_TRUE(loose->disposed());
  EXPECT_TRUE(other->disposed());
  EXPECT_EQ(root().child_count(), 0);
}

}  // namespace
}  // namespace hearth

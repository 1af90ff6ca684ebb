/*
 * Runs a real engine frame by frame and checks how its input, time and screen size reach the UI
 * stage. The input tests inject touches or mouse state, run frames, and compare the log written by
 * the button's listeners as a whole, so a missing, extra or misordered event fails.
 */
#include "uikit/stage_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_engine.h"
#include "uikit/stage.h"
#include "uikit/ui_button.h"

namespace hearth::uikit {
namespace {

// A real engine at 1280 x 720 with the stage driver in its scene and one button at
// (100, 100, 200 x 80) in UI coordinates.
class StageComponentTest : public ::testing::Test {
 protected:
  StageComponentTest() : engine_(hearth::testing::MakeTestEngine(folder_.path(), 0.1)) {
    engine_->CreateObject("Stage").AddComponent<StageComponent>();
    button_ = std::make_shared<UiButton>();
    button_->set_position({100, 100});
    button_->set_size({200, 80});
    root().AddChild(button_);
    for (const char* type : {"onTouchBegin", "onTouchMove", "onTouchEnd", "onClick"}) {
      button_->AddListener(type, [this](UiEvent& e) {
        // Logged as type, touch id and whole-number position, such as onClick 4 160,130.
        events_.push_back(e.type + " " + std::to_string(e.touch_id) + " " +
                          std::to_string(static_cast<int>(e.x)) + "," +
                          std::to_string(static_cast<int>(e.y)));
      });
    }
  }
  UiRoot& root() { return Stage::Of(*engine_).root(); }
  // UI points, with the engine's origin at the bottom left.
  engine::Vector2 At(float x, float y) { return {x, 720 - y}; }

  // Declared before engine_, so the folder exists when the engine is built from its path and
  // outlives it on teardown.
  hearth::testing::TempDir folder_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<UiButton> button_;
  std::vector<std::string> events_;
};

TEST_F(StageComponentTest, TouchesByIdBecomeTouchAndClickEvents) {
  auto& input = engine_->input();
  input.InjectTouch(4, At(150, 120));
  engine_->RunFrame();
  input.InjectTouch(4, At(160, 130));
  engine_->RunFrame();
  engine_->RunFrame();  // stationary: nothing new
  input.InjectTouch(4, At(160, 130), true);
  engine_->RunFrame();
  // Down and up within one frame still clicks.
  input.InjectTouch(5, At(110, 110));
  input.InjectTouch(5, At(110, 110), true);
  engine_->RunFrame();
  EXPECT_EQ(events_, (std::vector<std::string>{"onTouchBegin 4 150,120", "onTouchMove 4 160,130",
                                               "onTouchEnd 4 160,130", "onClick 4 160,130",
                                               "onTouchBegin 5 110,110", "onTouchEnd 5 110,110",
                                               "onClick 5 110,110"}));
  EXPECT_FALSE(root().any_touch_down());
}

TEST_F(StageComponentTest, TheLeftMouseButtonIsTouchZeroWhileThereAreNoTouches) {
  auto& input = engine_->input();
  input.InjectMousePosition(At(120, 110));
  input.InjectMouseButton(0, true);
  engine_->RunFrame();
  input.InjectMousePosition(At(130, 115));
  engine_->RunFrame();
  input.InjectMouseButton(0, false);
  engine_->RunFrame();
  // A click within one frame.
  input.InjectMouseButton(0, true);
  input.InjectMouseButton(0, false);
  // No new position was injected, so this click lands at 130,115, where the pointer was left.
  engine_->RunFrame();
  EXPECT_EQ(events_, (std::vector<std::string>{"onTouchBegin 0 120,110", "onTouchMove 0 130,115",
                                               "onTouchEnd 0 130,115", "onClick 0 130,115",
                                               "onTouchBegin 0 130,115", "onTouchEnd 0 130,115",
                                               "onClick 0 130,115"}));

  // A real touch ends the mouse's press where it was.
  events_.clear();
  input.InjectMouseButton(0, true);
  engine_->RunFrame();
  // 900,600 lies outside the button, which spans 100 to 300 by 100 to 180, so the touch itself
  // logs nothing. The mouse press ends at its own last position and still counts as a click.
  input.InjectTouch(1, At(900, 600));
  engine_->RunFrame();
  EXPECT_EQ(events_, (std::vector<std::string>{"onTouchBegin 0 130,115", "onTouchEnd 0 130,115",
                                               "onClick 0 130,115"}));
}

TEST_F(StageComponentTest, TweensAndTransitionsRunOnUnscaledTime) {
  // A time scale of zero would freeze anything that runs on scaled time.
  engine_->time().set_timeScale(0);
  auto panel = std::make_shared<UiComponent>();
  UiTransition& show = panel->AddTransition("show", 0.25f);
  root().AddChild(panel);
  bool shown = false;
  show.Play([&] { shown = true; });
  root().TweenMove(*button_, {300, 100}, 0.4f);
  engine_->RunFrame();
  engine_->RunFrame();
  // Two frames of 0.1 s are half of the 0.4 s tween, so x is halfway from 100 to 300. The 0.25 s
  // transition needs a third frame.
  EXPECT_FLOAT_EQ(button_->position().x, 200);
  EXPECT_FALSE(shown);
  engine_->RunFrame();
  EXPECT_TRUE(shown);
  engine_->RunFrame();
  EXPECT_FLOAT_EQ(button_->position().x, 300);
}

TEST_F(StageComponentTest, TheRootFollowsTheScreenUntilAContentScaleIsSet) {
  engine_->RunFrame();
  EXPECT_EQ(root().size(), (Point{1280, 720}));
  engine_->screen().SetSize(1920, 1080);
  engine_->RunFrame();
  EXPECT_EQ(root().size(), (Point{1920, 1080}));
  root().SetContentScale({720, 1280}, {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight);
  engine_->RunFrame();
  // The axes give 1920 / 720 = 2.67 and 1080 / 1280 = 0.84375, and the smaller is taken. The
  // root's height is then 1080 / 0.84375 = 1280.
  EXPECT_FLOAT_EQ(root().content_scale_factor(), 1080.0f / 1280);
  EXPECT_FLOAT_EQ(root().size().y, 1280);
}

TEST_F(StageComponentTest, EnginePointsFlipToTheToolkitsTopLeftOrigin) {
  // y is counted from the other edge: 720 - 700 = 20.
  EXPECT_EQ(StageComponent::ToolkitScreenPoint(*engine_, {10, 700}), (Point{10, 20}));
}

}  // namespace
}  // namespace hearth::uikit

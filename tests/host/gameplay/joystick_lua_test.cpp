// The virtual joystick through the real host: a Joystick2 that a script builds over a toolkit
// component under the stage's root, driven by touches injected into the engine's input, and a
// Joystick_Main character that the script's onMove listener steers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/object_template.h"
#include "engine/transform.h"
#include "host/gameplay/joystick2.h"
#include "host/gameplay/joystick_main.h"
#include "host/script_test.h"
#include "lua/uikit/ui_object_stack.h"
#include "uikit/stage.h"
#include "uikit/ui_button.h"
#include "uikit/ui_component.h"

namespace hearth {
namespace {

constexpr int kScreen = 1000;

class JoystickLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    engine_->screen().SetSize(kScreen, kScreen);
    // The layout a joystick package gives: the area covers the layer; the ring rests with its
    // centre at (200, 800); the knob lets touches through to the area.
    main_ = std::make_shared<uikit::UiComponent>();
    main_->set_name("JoystickLayer");
    main_->set_size({kScreen, kScreen});
    area_ = std::make_shared<uikit::UiObject>();
    area_->set_name("JoystickTouchArea");
    area_->set_size({kScreen, kScreen});
    center_ = std::make_shared<uikit::UiObject>();
    center_->set_name("JoystickCenter");
    center_->set_position({100, 700});
    center_->set_size({200, 200});
    center_->set_touchable(false);
    knob_ = std::make_shared<uikit::UiButton>();
    knob_->set_name("Joystick");
    knob_->set_position({150, 750});
    knob_->set_size({100, 100});
    knob_->set_touchable(false);
    knob_->set_toggle_on_click(true);
    thumb_ = std::make_shared<uikit::UiObject>();
    thumb_->set_name("thumb");
    knob_->AddChild(thumb_);
    main_->AddChild(area_);
    main_->AddChild(center_);
    main_->AddChild(knob_);
    uikit::Stage::Of(*engine_).root().AddChild(main_);
    L().SetGlobal("layer", main_);
    Exec(R"(
      moves, ends = {}, 0
      joy = Joystick2(layer)
      joy.onMove:Add(function(e) moves[#moves + 1] = e.data end)
      joy.onEnd:Add(function(e) ends = ends + 1 end)
    )");
  }
  // Toolkit points (origin top left), as the engine's input takes them (origin bottom left).
  void Touch(int finger, float x, float y, bool released = false) {
    engine_->input().InjectTouch(finger, {x, kScreen - y}, released);
    engine_->RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  uikit::Point KnobCentre() const { return {knob_->position().x + 50, knob_->position().y + 50}; }
  float LastMove() { return Eval<float>("return moves[#moves]"); }
  int Moves() { return Eval<int>("return #moves"); }
  int Ends() { return Eval<int>("return ends"); }

  std::shared_ptr<uikit::UiComponent> main_;
  std::shared_ptr<uikit::UiObject> area_, center_, thumb_;
  std::shared_ptr<uikit::UiButton> knob_;
};

TEST_F(JoystickLuaTest, TheConstructorFindsThePartsAndRestsAtTheRingsCentre) {
  EXPECT_EQ(Eval<float>("return joy.initX"), 200);
  EXPECT_EQ(Eval<float>("return joy.initY"), 800);
  EXPECT_EQ(Eval<int>("return joy.radius"), 150);
  EXPECT_EQ(Eval<int>("return joy.touchID"), -1);
  EXPECT_TRUE(Eval<bool>("return joy.joystickButton == layer:GetChild('Joystick')"));
  EXPECT_FALSE(knob_->toggle_on_click());
  auto bare = std::make_shared<uikit::UiComponent>();
  L().SetGlobal("bare", bare);
  EXPECT_NE(ErrorOf("Joystick2(bare)").find("no child 'Joystick'"), std::string::npos);
}

TEST_F(JoystickLuaTest, DragAnglesAreReportedAndTheThumbPointsAlongThem) {
  struct Case {
    float dx, dy;
    float degrees;
  };
  // UI y grows downwards: straight down is 90.
  for (const Case c : {Case{60, 0, 0}, Case{0, 60, 90}, Case{-60, 0, 180}, Case{0, -60, -90}}) {
    Touch(1, 500, 500);
    EXPECT_TRUE(knob_->selected());
    EXPECT_EQ(KnobCentre(), (uikit::Point{500, 500}));
    EXPECT_EQ(center_->position(), (uikit::Point{400, 400}));
    Touch(1, 500 + c.dx, 500 + c.dy);
    EXPECT_NEAR(LastMove(), c.degrees, 1e-3) << c.dx << "," << c.dy;
    EXPECT_NEAR(thumb_->rotation(), c.degrees + 90, 1e-3);
    EXPECT_NEAR(KnobCentre().x, 500 + c.dx, 1e-3);
    EXPECT_NEAR(KnobCentre().y, 500 + c.dy, 1e-3);
    Touch(1, 500 + c.dx, 500 + c.dy, true);
    Frames(20);
  }
}

TEST_F(JoystickLuaTest, ALongDiagonalDragIsClampedOnEachAxis) {
  Touch(1, 500, 500);
  Touch(1, 500 + 300 / std::sqrt(2.0f), 500 + 300 / std::sqrt(2.0f));
  const float expected = 150 * std::cos(3.1415927f / 4);  // about 106
  EXPECT_NEAR(KnobCentre().x - 500, expected, 1e-2);
  EXPECT_NEAR(KnobCentre().y - 500, expected, 1e-2);
  EXPECT_NEAR(LastMove(), 45, 1e-3);
}

TEST_F(JoystickLuaTest, ASecondFingerIsIgnoredButItsEndIsReported) {
  Touch(1, 500, 500);
  Touch(2, 700, 300);
  EXPECT_EQ(Eval<int>("return joy.touchID"), 1);
  EXPECT_EQ(KnobCentre(), (uikit::Point{500, 500}));
  Touch(2, 760, 300);
  EXPECT_EQ(Moves(), 0);
  Touch(2, 760, 300, true);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(Eval<int>("return joy.touchID"), 1);  // still tracking the first
  Touch(1, 500, 560);
  EXPECT_NEAR(LastMove(), 90, 1e-3);
}

TEST_F(JoystickLuaTest, ReleaseTweensTheKnobHomeAndANewTouchCutsTheReturnShort) {
  Touch(1, 500, 500);
  Touch(1, 560, 500);
  Touch(1, 560, 500, true);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(Eval<int>("return joy.touchID"), -1);
  EXPECT_NEAR(thumb_->rotation(), 90 + 180, 1e-3);
  Frames(5);  // returning
  EXPECT_NE(KnobCentre(), (uikit::Point{200, 800}));
  EXPECT_TRUE(knob_->selected());
  Frames(15);  // 0.4 s in all: home
  EXPECT_EQ(KnobCentre(), (uikit::Point{200, 800}));
  EXPECT_FALSE(knob_->selected());
  EXPECT_EQ(thumb_->rotation(), 0);
  EXPECT_EQ(center_->position(), (uikit::Point{100, 700}));

  Touch(1, 500, 500);
  Touch(1, 500, 500, true);
  Frames(3);
  Touch(3, 300, 300);  // during the return: tracked at once, the knob jumps under the finger
  EXPECT_EQ(Eval<int>("return joy.touchID"), 3);
  Frames(20);
  EXPECT_EQ(KnobCentre(), (uikit::Point{300, 300}));
  EXPECT_TRUE(knob_->selected());
}

TEST_F(JoystickLuaTest, TheMainCharacterTurnsEveryMoveAndMovesOnlyInPhysicsSteps) {
  auto parsed = engine::ObjectTemplate::Parse(
      R"({"name": "Hero", "components": [{"type": "Joystick_Main", "speed": 2, "RoationSpeed": 10}]})",
      "hero.template", engine_->factories(), engine_->layers());
  engine::SceneObject& hero = parsed->Instantiate(*engine_);
  engine::SceneObject& camera = engine_->CreateObject("Cam");
  camera.transform().set_position({0, 0, -10});  // at height 0 the heading is the angle itself
  L().SetGlobal("hero", &hero);
  L().SetGlobal("cam", &camera);
  Exec(R"(
    mover = hero:GetComponent("Joystick_Main")
    joy.onMove:Add(function(e) mover:JoystickMove(e.data, cam) end)
    joy.onEnd:Add(function() mover:JoystickEnd() end)
  )");
  EXPECT_EQ(Eval<float>("return mover.speed"), 2);
  // Half the frame of a physics step: a step every second frame.
  static_cast<engine::FixedStepClock&>(engine_->clock()).set_step(0.01);
  Touch(1, 500, 500);
  const engine::Quaternion target = engine::QuaternionFromEuler({0, 90, 0});
  float last_angle = 1e9f;
  int still = 0, moved = 0;
  for (int i = 0; i < 40; ++i) {
    const engine::Vector3 before = hero.transform().position();
    const double fixed_before = engine_->time().fixedTime();
    Touch(1, 500, i % 2 == 0 ? 560.0f : 561.0f);  // a move every frame, straight down: 90
    const float angle = glm::angle(hero.transform().rotation() * glm::inverse(target));
    EXPECT_LE(angle, last_angle + 1e-5f);
    last_angle = angle;
    const bool stepped = engine_->time().fixedTime() != fixed_before;
    const bool went = hero.transform().position() != before;
    // The first move comes after this frame's physics steps (the toolkit runs in Update).
    if (i > 0) {
      EXPECT_EQ(went, stepped) << i;
    }
    (went ? moved : still) += 1;
  }
  EXPECT_GT(moved, 0);
  EXPECT_GT(still, 0);
  EXPECT_LT(last_angle, 0.05f);
  EXPECT_TRUE(Eval<bool>("return mover.ismove and mover.Camera == cam"));
  Touch(1, 500, 561, true);
  EXPECT_FALSE(hero.GetComponent<JoystickMain>()->ismove);
  const engine::Vector3 stopped = hero.transform().position();
  Frames(4);
  EXPECT_EQ(hero.transform().position(), stopped);
}

}  // namespace
}  // namespace hearth

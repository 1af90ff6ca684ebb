// Camemove, CameraGyro and GyroMove on template-made objects, driven by injected touches and
// sensor readings on the fixed clock.
#include "host/gameplay/camera_controllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/transform.h"
#include "gameplay_test.h"
#include "lua/uikit/ui_object_stack.h"
#include "uikit/stage.h"
#include "uikit/ui_component.h"

namespace hearth {
namespace {

// Drives camera behaviours by injecting touches, gyro rates and accelerations into the engine's
// input, running frames on the fixed clock and checking the resulting positions and angles. The
// touch tests share one camera at x = 10 with limits 0 and 20, so it has 10 units of travel each
// way. A drag leaves its finger down until a release ends it, and the remaining Speed then carries
// the camera on. The sensor tests build their own objects instead.
class CamemoveTest : public testing::GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    engine_->screen().SetSize(800, 600);
    camera_ = &Make(R"({"name": "Cam", "position": [10, 2, -5],
                        "components": [{"type": "Camemove", "xMin": 0, "xMax": 20}]})");
    move_ = camera_->GetComponent<Camemove>();
    Frames(1);
  }
  // Puts the finger down for one frame, then moves it in equal steps, one a frame. The last touch
  // lands on to_x, and the finger stays down until Release is called.
  void Drag(float from_x, float to_x, int steps) {
    engine_->input().InjectTouch(0, {from_x, 300});
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      engine_->input().InjectTouch(0, {from_x + (to_x - from_x) * float(i) / float(steps), 300});
      Frames(1);
    }
  }
  // The flag ends the touch, and finger 0 must match the one Drag put down.
  void Release(float x) {
    engine_->input().InjectTouch(0, {x, 300}, true);
    Frames(1);
  }
  float X() const { return camera_->transform().position().x; }

  engine::SceneObject* camera_ = nullptr;
  Camemove* move_ = nullptr;
};

TEST_F(CamemoveTest, DraggingRightMovesTheCameraLeftAndItGlidesOnAtHalfSpeed) {
  Drag(400, 700, 10);  // 30 px a frame
  // Each step: 1 x (0.02 x 30 / 3) = 0.2 to the left.
  EXPECT_NEAR(X(), 10 - 10 * 0.2f, 1e-4);
  EXPECT_EQ(camera_->transform().position().y, 2);
  EXPECT_EQ(camera_->transform().position().z, -5);
  EXPECT_NEAR(move_->Speed.x, -0.5f * 0.2f / 0.02f, 1e-3);  // -5 units a second
  Release(700);
  const float released_at = X();
  Frames(10);
  EXPECT_LT(X(), released_at);  // the glide goes on in the direction the camera moved
}

// A tenth per second gives 10 x 0.1^0.98, about 1.05, after 49 frames (0.98 s). Two more frames
// bring it to about 0.95, below one, so Speed becomes exactly zero.
TEST_F(CamemoveTest, TheGlideDecaysToATenthInASecondAndStopsBelowOne) {
  move_->Speed = {10, 0, 0};
  Frames(49);  // just under a second at 0.02
  EXPECT_NEAR(move_->Speed.x, 1, 0.06);
  Frames(2);
  EXPECT_EQ(move_->Speed, engine::Vector3(0));
  const float x = X();
  Frames(5);
  EXPECT_EQ(X(), x);
}

TEST_F(CamemoveTest, TheCameraStaysWithinItsLimitsWhileDraggingAndGliding) {
  // At 200 px a frame the camera moves 0.02 x 200 / 3, about 1.33 units. It needs 8 frames from 10
  // to 0 and 15 from 0 to 20, so 40 frames press well against each limit.
  for (float step : {200.0f, -200.0f}) {  // right (the camera goes left), then left
    float x = step > 0 ? 100 : 700;
    engine_->input().InjectTouch(0, {x, 300});
    Frames(1);
    for (int i = 0; i < 40; ++i) {
      x += step;
      engine_->input().InjectTouch(0, {x, 300});
      Frames(1);
      EXPECT_GE(X(), 0);
      EXPECT_LE(X(), 20);
    }
    EXPECT_EQ(X(), step > 0 ? 0 : 20);
    Release(x);
  }
  // 400 units a second is about 8 units a frame, enough to cross the whole range in three frames
  // and overshoot without the clamp.
  for (float speed : {-400.0f, 400.0f}) {
    move_->Speed = {speed, 0, 0};
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      EXPECT_GE(X(), 0);
      EXPECT_LE(X(), 20);
    }
  }
}

TEST_F(CamemoveTest, TouchingTheUiNeitherDragsNorDecaysTheGlide) {
  auto panel = std::make_shared<uikit::UiComponent>();
  panel->set_opaque(true);
  panel->set_size({200, 600});  // the left quarter of the screen
  uikit::Stage::Of(*engine_).root().AddChild(panel);
  move_->Speed = {5, 0, 0};
  const float x = X();
  // The drag runs from x = 50 to 150 and stays on the 200 px wide panel throughout.
  Drag(50, 150, 5);
  EXPECT_EQ(X(), x);
  EXPECT_EQ(move_->Speed, engine::Vector3(5, 0, 0));
  Release(150);
  Frames(1);
  EXPECT_NE(X(), x);  // the glide resumes off the UI
}

using SensorTest = testing::GameplayTest;

TEST_F(SensorTest, CameraGyroLimitsHoldForEitherSignOfTheMaximum) {
  std::vector<CameraGyro*> gyros;
  std::vector<engine::SceneObject*> cams;
  // The two cameras differ only in the sign of Max_X, so matching results show that only its size
  // counts.
  for (const char* max_x : {"10", "-10"}) {
    engine::SceneObject& cam = Make(std::string(R"({"name": "Cam", "rotation": [20, 30, 0],
        "components": [{"type": "CameraGyro", "x_speed": 1, "y_speed": 1, "Max_Y": 5,
                        "m_lowPassFilterFactor": 1, "Max_X": )") +
                                    max_x + "}]}");
    cams.push_back(&cam);
    gyros.push_back(cam.GetComponent<CameraGyro>());
  }
  Frames(1);
  EXPECT_TRUE(engine_->input().gyroEnabled());
  EXPECT_NEAR(engine_->input().gyroUpdateInterval(), 0.1f, 1e-6);
  // The second rate starts from the limit the first one reached: 20 degrees back at about 3.14 a
  // frame takes 7 frames, within the 20 run here.
  for (float rate : {1.0f, -1.0f}) {
    engine_->input().SetGyro({1, 0, 0, 0}, {rate, rate, 0});
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      for (CameraGyro* gyro : gyros) {
        // The limits are measured from the starting angles 20 and 30, not from zero.
        EXPECT_LE(std::abs(gyro->m_cur_euler.x - 20), 10 + 1e-3);
        EXPECT_LE(std::abs(gyro->m_cur_euler.y - 30), 5 + 1e-3);
        EXPECT_EQ(gyro->m_cur_euler.z, 0);
      }
    }
    for (std::size_t i = 0; i < gyros.size(); ++i) {
      // A rate of 1 turns by -pi degrees a frame: the limit is reached within a few frames.
      EXPECT_NEAR(gyros[i]->m_cur_euler.x, 20 - rate * 10, 1e-3) << i;
      EXPECT_NEAR(cams[i]->transform().eulerAngles().x, 20 - rate * 10, 1e-2) << i;
    }
  }
}

TEST_F(SensorTest, GyroMoveFollowsTheTiltWithinLimitsAndLyingFlatBringsItBack) {
  engine::SceneObject& layer = Make(R"({"name": "Far", "position": [1, 2, 3],
      "components": [{"type": "GyroMove", "x_speed": 4, "y_speed": 4, "Max_X": 1, "Max_Y": -0.5}]})");
  engine_->input().SetAcceleration({1, 1, -1});
  Frames(60);
  EXPECT_NEAR(layer.transform().localPosition().x, 2, 1e-3);    // 1 + the limit 1
  EXPECT_NEAR(layer.transform().localPosition().y, 2.5, 1e-3);  // 2 + the limit's size 0.5
  EXPECT_EQ(layer.transform().localPosition().z, 3);
  engine_->input().SetAcceleration({0, 0, -1});
  Frames(1);
  EXPECT_NEAR(layer.transform().localPosition().x, 2 - 0.2f, 1e-3);  // a fifth of the way
  // A fifth of the remaining offset goes each frame, so after 41 frames 0.8^41, about 0.0001 of
  // it, is left, inside the tolerance.
  Frames(40);
  EXPECT_NEAR(layer.transform().localPosition().x, 1, 1e-3);
  EXPECT_NEAR(layer.transform().localPosition().y, 2, 1e-3);
}

}  // namespace
}  // namespace hearth

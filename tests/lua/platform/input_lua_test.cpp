/*
 * Feeds made-up keys, mouse, touches and sensors into the engine and reads them back through the
 * Lua Input table. Key events are queued by InjectKey and reach scripts when the next frame runs,
 * so the tests alternate injecting, RunFrames and Eval. The down and up answers hold for a single
 * frame, which makes the number of frames between two checks part of what is tested.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using engine::KeyCode;
using LuaPlatformInputTest = PlatformTest;

// Reads as 'down held up', so 'false true false' is a key held since an earlier frame.
constexpr const char* kKeyState =
    "return tostring(Input.GetKeyDown(KeyCode.Space)) .. ' ' .. "
    "tostring(Input.GetKey(KeyCode.Space)) "
    ".. ' ' .. tostring(Input.GetKeyUp(KeyCode.Space))";

TEST_F(LuaPlatformInputTest, AKeyIsDownForOneFrame) {
  engine().input().InjectKey(KeyCode::Space, true);
  EXPECT_EQ(Eval(kKeyState), "false false false");  // not before the next frame
  RunFrames(1);
  EXPECT_EQ(Eval(kKeyState), "true true false");
  EXPECT_EQ(Eval("return Input.anyKeyDown"), "true");
  RunFrames(1);
  EXPECT_EQ(Eval(kKeyState), "false true false");
  engine().input().InjectKey(KeyCode::Space, false);
  RunFrames(1);
  EXPECT_EQ(Eval(kKeyState), "false false true");
  RunFrames(1);
  EXPECT_EQ(Eval(kKeyState), "false false false");
}

TEST_F(LuaPlatformInputTest, MouseTouchesAndSensors) {
  // Everything is injected before one single frame, so the button's down edge and the touch's
  // Began phase are still current when the cases read them.
  engine().input().InjectMouseButton(0, true);
  engine().input().InjectMousePosition({100, 50});
  engine().input().InjectTouch(3, {10, 20});
  engine().input().SetAxis("Horizontal", -1);
  engine().input().SetAcceleration({0, -9.8f, 0});
  RunFrames(1);
  // GetTouch takes an index, not a finger id: finger 3 is the sole touch and so sits at index 0.
  // An index past the end yields a touch with fingerId 0 and raises nothing. The 'gyro off' case
  // must stay ahead of 'gyro on', which changes the setting.
  static constexpr Case kCases[] = {
      {"button", "return Input.GetMouseButtonDown(0) and Input.GetMouseButton(0)", "true"},
      {"other button", "return Input.GetMouseButton(1)", "false"},
      {"mouse as a key", "return Input.GetKey(KeyCode.Mouse0)", "true"},
      {"position", "return Input.mousePosition", "(100.00, 50.00, 0.00)"},
      {"touchCount", "return Input.touchCount", "1"},
      {"touch", "local t = Input.GetTouch(0) return t.fingerId .. ' ' .. tostring(t.position)",
       "3 (10.00, 20.00)"},
      {"touch phase", "return Input.GetTouch(0).phase == TouchPhase.Began", "true"},
      {"touch out of range", "return Input.GetTouch(4).fingerId", "0"},
      {"axis", "return Input.GetAxis('Horizontal')", "-1.0"},
      {"unknown axis", "return Input.GetAxis('Nothing')", "0.0"},
      {"acceleration", "return Input.acceleration", "(0.00, -9.80, 0.00)"},
      {"gyro off", "return Input.gyro.enabled", "false"},
      {"gyro on", "Input.gyro.enabled = true return Input.gyro.enabled", "true"},
      {"gyro attitude", "return Input.gyro.attitude == Quaternion.identity", "true"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformInputTest, KeysMustBeKeyCodes) {
  EXPECT_THAT(ErrorOf("Input.GetKey('space')"),
              ::testing::HasSubstr("bad argument #1 to 'GetKey' (number expected, got string)"));
}

}  // namespace
}  // namespace hearth::lua::platform::testing

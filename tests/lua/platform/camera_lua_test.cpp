/*
 * Exercises a camera and a SerialNumber component that scripts create on scene objects. Each test
 * keeps its component in a Lua global, so the later case chunks, which share one state, can reach
 * it.
 */
#include "engine/camera.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformCameraTest = PlatformTest;

TEST_F(LuaPlatformCameraTest, MainCameraAndConversions) {
  EXPECT_EQ(Eval("return Camera.main"), "nil");
  Exec(R"(
    local o = SceneObject('Main Camera')
    o.tag = 'MainCamera'
    cam = o:AddComponent('Camera')
    cam.orthographic = true
    cam.orthographicSize = 5
  )");
  // With orthographicSize 5 the view reaches 5 units above its centre, so pixel y 720 maps to
  // world y 5 and pixel (640, 360) to the axis. The case that disables cam must stay last, since
  // the others need a working main camera.
  static constexpr Case kCases[] = {
      {"main", "return rawequal(Camera.main, cam)", "true"},
      {"pixels", "return cam.pixelWidth .. 'x' .. cam.pixelHeight", "1280x720"},
      {"centre of the screen", "return cam:WorldToScreenPoint(Vector3(0, 0, 10))",
       "(640.00, 360.00, 10.00)"},
      {"top edge", "return cam:ScreenToWorldPoint(Vector3(640, 720, 10))", "(0.00, 5.00, 10.00)"},
      {"ray", "local r = cam:ScreenPointToRay(Vector3(640, 360, 0)) return r.direction",
       "(0.00, 0.00, 1.00)"},
      {"disabled is not main", "cam.enabled = false return Camera.main", "nil"},
  };
  ExpectCases(kCases);
}

// A plain number on an object: 0 when added, whatever a template or a script sets after.
TEST_F(LuaPlatformCameraTest, SerialNumberHoldsTheIdItIsGiven) {
  Exec(R"(
    local o = SceneObject('Numbered')
    serial = o:AddComponent('SerialNumber')
  )");
  // The last case reads the 42 written by the one before it.
  static constexpr Case kCases[] = {
      {"starts at 0", "return serial.ID", "0"},
      {"set by a script", "serial.ID = 42 return serial.ID", "42"},
      {"found again", "return serial:GetComponent('SerialNumber').ID", "42"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

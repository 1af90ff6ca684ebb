/*
 * Checks Rect and Ray from Lua through one table of snippets, each compared with the text of its
 * result.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformRectTest = PlatformTest;

TEST_F(LuaPlatformRectTest, RectanglesAndRays) {
  // For Rect(1, 2, 3, 4) the far edges are xMax = 1 + 3 = 4 and yMax = 2 + 4 = 6, hence 4 * 10 + 6
  // = 46. Contains takes the left edge and refuses the right one, and for a Vector3 the z of 100
  // plays no part. GetPoint(2) starts at (1, 0, 0) and goes two units up, to (1, 2, 0).
  static constexpr Case kCases[] = {
      {"fields", "local r = Rect(1, 2, 3, 4) return r.x + r.y + r.width + r.height", "10.0"},
      {"edges", "local r = Rect(1, 2, 3, 4) return r.xMax * 10 + r.yMax", "46.0"},
      {"center", "return Rect(0, 0, 4, 2).center", "(2.00, 1.00)"},
      {"contains inside", "return Rect(0, 0, 10, 10):Contains(Vector2(5, 5))", "true"},
      {"contains left edge", "return Rect(0, 0, 10, 10):Contains(Vector2(0, 0))", "true"},
      {"excludes right edge", "return Rect(0, 0, 10, 10):Contains(Vector2(10, 5))", "false"},
      {"contains a Vector3", "return Rect(0, 0, 10, 10):Contains(Vector3(5, 5, 100))", "true"},
      {"overlaps", "return Rect(0, 0, 2, 2):Overlaps(Rect(1, 1, 2, 2))", "true"},
      {"text", "return Rect(1, 2, 3, 4)", "(x:1.00, y:2.00, width:3.00, height:4.00)"},
      {"ray normalises", "return Ray(Vector3.zero, Vector3(0, 0, 5)).direction",
       "(0.00, 0.00, 1.00)"},
      {"ray point", "return Ray(Vector3(1, 0, 0), Vector3.up):GetPoint(2)", "(1.00, 2.00, 0.00)"},
      {"ray origin", "return Ray(Vector3(1, 2, 3), Vector3.up).origin", "(1.00, 2.00, 3.00)"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

/*
 * Checks colour construction, named colours and arithmetic from scripts by comparing each result's
 * text with three-decimal RGBA output.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformColorTest = PlatformTest;

TEST_F(LuaPlatformColorTest, ConstructorsNamedColoursAndArithmetic) {
  // Alpha takes part in the arithmetic like the other channels and is not clamped: green plus blue
  // gives alpha 1 + 1 = 2, and white times 0.5 gives alpha 0.5. Lerp keeps alpha at 1 because both
  // ends have it.
  static constexpr Case kCases[] = {
      {"three numbers are opaque", "return Color(1, 0.5, 0)", "RGBA(1.000, 0.500, 0.000, 1.000)"},
      {"four numbers", "return Color(0, 0, 1, 0.25).a", "0.25"},
      {"fields", "local c = Color.white c.g = 0 return c", "RGBA(1.000, 0.000, 1.000, 1.000)"},
      {"named", "return Color.red == Color(1, 0, 0)", "true"},
      {"clear", "return Color.clear", "RGBA(0.000, 0.000, 0.000, 0.000)"},
      {"black", "return Color.black", "RGBA(0.000, 0.000, 0.000, 1.000)"},
      {"green and blue", "return Color.green + Color.blue", "RGBA(0.000, 1.000, 1.000, 2.000)"},
      {"times number", "return Color.white * 0.5", "RGBA(0.500, 0.500, 0.500, 0.500)"},
      {"times colour", "return Color(1, 0.5, 1) * Color(0.5, 0.5, 0, 1)",
       "RGBA(0.500, 0.250, 0.000, 1.000)"},
      {"Lerp", "return Color.Lerp(Color.black, Color.white, 0.5)",
       "RGBA(0.500, 0.500, 0.500, 1.000)"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

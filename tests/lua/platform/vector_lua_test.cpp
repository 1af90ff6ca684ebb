/*
 * Checks the vector value types as scripts use them: construction, operators, static helpers,
 * equality and the errors for wrong operands. Each test is a table of Lua snippets whose result is
 * compared as text. Vectors print with two decimals and plain numbers as Lua floats, so a whole
 * result reads `5.0`.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformVectorTest = PlatformTest;

TEST_F(LuaPlatformVectorTest, FieldsConstructorsAndArithmetic) {
  // Left-out components are zero. The field case weighs each component differently, 1 + 2 * 10 + 3
  // * 100 = 321, so swapped fields would show. Multiplication is tried with the number on either
  // side, because Lua passes operands to __mul in the order they are written.
  static constexpr Case kCases[] = {
      {"default is zero", "return Vector3()", "(0.00, 0.00, 0.00)"},
      {"two components", "return Vector3(1, 2)", "(1.00, 2.00, 0.00)"},
      {"fields read", "local v = Vector3(1, 2, 3) return v.x + v.y * 10 + v.z * 100", "321.0"},
      {"fields write", "local v = Vector2(1, 2) v.y = 5 return v", "(1.00, 5.00)"},
      {"add", "return Vector3(1, 2, 3) + Vector3(10, 20, 30)", "(11.00, 22.00, 33.00)"},
      {"sub", "return Vector2(5, 5) - Vector2(1, 2)", "(4.00, 3.00)"},
      {"times number", "return Vector3(1, 2, 3) * 2", "(2.00, 4.00, 6.00)"},
      {"number times", "return 2 * Vector3(1, 2, 3)", "(2.00, 4.00, 6.00)"},
      {"divide", "return Vector4(2, 4, 6, 8) / 2", "(1.00, 2.00, 3.00, 4.00)"},
      {"negate", "return -Vector3(1, -2, 3)", "(-1.00, 2.00, -3.00)"},
      {"Set changes in place", "local v = Vector3() v:Set(1, 2, 3) return v", "(1.00, 2.00, 3.00)"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformVectorTest, LengthsDirectionsAndStatics) {
  // The inputs give exact results: Distance is the root of 3 * 3 + 4 * 4, which is 5, and Dot is 4
  // + 10 + 18 = 32. A zero vector has no direction, and normalizing it must give zero and not NaN.
  // Lerp limits the factor 3 to 1 and ends at the target, while LerpUnclamped goes on to three
  // times the distance.
  static constexpr Case kCases[] = {
      {"magnitude", "return Vector3(3, 4, 0).magnitude", "5.0"},
      {"sqrMagnitude", "return Vector2(3, 4).sqrMagnitude", "25.0"},
      {"normalized", "return Vector3(0, 0, 5).normalized", "(0.00, 0.00, 1.00)"},
      {"zero stays zero", "return Vector3.zero.normalized", "(0.00, 0.00, 0.00)"},
      {"Normalize in place", "local v = Vector2(0, 3) v:Normalize() return v", "(0.00, 1.00)"},
      {"statics", "return Vector3.up + Vector3.right + Vector3.forward", "(1.00, 1.00, 1.00)"},
      {"one", "return Vector2.one", "(1.00, 1.00)"},
      {"Distance", "return Vector3.Distance(Vector3(1, 1, 1), Vector3(1, 4, 5))", "5.0"},
      {"Dot", "return Vector3.Dot(Vector3(1, 2, 3), Vector3(4, 5, 6))", "32.0"},
      {"Cross", "return Vector3.Cross(Vector3.right, Vector3.up)", "(0.00, 0.00, 1.00)"},
      {"Lerp", "return Vector3.Lerp(Vector3.zero, Vector3(10, 0, 0), 0.25)", "(2.50, 0.00, 0.00)"},
      {"Lerp clamps", "return Vector2.Lerp(Vector2.zero, Vector2.one, 3)", "(1.00, 1.00)"},
      {"LerpUnclamped", "return Vector2.LerpUnclamped(Vector2.zero, Vector2.one, 3)",
       "(3.00, 3.00)"},
      {"Angle", "return Vector3.Angle(Vector3.up, Vector3.right)", "90.0"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformVectorTest, EqualityToleratesRoundingAndOtherTypes) {
  // The tolerance has to absorb the rounding of a float sum yet still tell 3 from 3.01. Comparing
  // with another vector type or with a scene object gives false and raises nothing.
  static constexpr Case kCases[] = {
      {"equal", "return Vector3(1, 2, 3) == Vector3(1, 2, 3)", "true"},
      {"rounding", "return Vector3(0.1, 0.2, 0) + Vector3(0.2, 0.1, 0) == Vector3(0.3, 0.3, 0)",
       "true"},
      {"different", "return Vector3(1, 2, 3) == Vector3(1, 2, 3.01)", "false"},
      {"not equal", "return Vector2(1, 2) ~= Vector2(2, 1)", "true"},
      {"other value type", "return Vector3(0, 0, 0) == Vector2(0, 0)", "false"},
      {"other object", "return Vector3(0, 0, 0) == SceneObject('x')", "false"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformVectorTest, BadOperandsRaiseErrors) {
  // The expected texts are fragments of the messages. In `Vector3.one + 1` the left operand fits,
  // so the error names argument 2. Writing the missing component `w` must raise, because a
  // silently ignored assignment would hide a script's mistake.
  static constexpr Case kCases[] = {
      {"string component", "Vector3('a', 1, 2)", "bad argument #1 to 'Vector3'"},
      {"vector times vector", "return Vector3.one * Vector3.one", "no overload of '__mul'"},
      {"add a number", "return Vector3.one + 1", "bad argument #2"},
      {"unknown member", "local v = Vector3() v.w = 1", "cannot set unknown member 'w' of Vector3"},
  };
  ExpectErrors(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

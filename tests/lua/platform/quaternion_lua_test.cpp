/*
 * Checks quaternions as scripts use them: construction, Euler angles, products with vectors and
 * with other quaternions, and comparison. The first test runs a table of snippets and compares
 * their results as text. The second brings a Lua result back as an engine value and holds it
 * against the engine's own conversion.
 */
#include "engine/types.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformQuaternionTest = PlatformTest;

TEST_F(LuaPlatformQuaternionTest, RotationsFollowTheEngineConvention) {
  // The convention is pinned by turning known axes: 90 degrees about y takes forward to right, and
  // 90 about z takes right, (1, 0, 0), to (0, 1, 0). Composition and inverse are compared through
  // == after float arithmetic, so they also need that operator to hold for such results.
  static constexpr Case kCases[] = {
      {"identity", "return Quaternion.identity", "(0.00000, 0.00000, 0.00000, 1.00000)"},
      {"components x y z w", "local q = Quaternion(0, 0, 0, 1) return q.w", "1.0"},
      {"rotates a vector", "return Quaternion.Euler(0, 90, 0) * Vector3.forward == Vector3.right",
       "true"},
      {"euler round trip", "return Quaternion.Euler(10, 20, 30).eulerAngles",
       "(10.00, 20.00, 30.00)"},
      {"euler from a vector", "return Quaternion.Euler(Vector3(0, 0, 90)) * Vector3.right",
       "(0.00, 1.00, 0.00)"},
      {"composition",
       "return Quaternion.Euler(0, 45, 0) * Quaternion.Euler(0, 45, 0) == "
       "Quaternion.Euler(0, 90, 0)",
       "true"},
      {"inverse",
       "local q = Quaternion.Euler(30, 40, 50) return q * Quaternion.Inverse(q) == "
       "Quaternion.identity",
       "true"},
      {"AngleAxis", "return Quaternion.AngleAxis(90, Vector3.up) == Quaternion.Euler(0, 90, 0)",
       "true"},
      {"Angle",
       "return ('%.3f'):format(Quaternion.Angle(Quaternion.identity, "
       "Quaternion.Euler(0, 60, 0)))",
       "60.000"},
      {"set eulerAngles",
       "local q = Quaternion() q.eulerAngles = Vector3(0, 180, 0) "
       "return q * Vector3.forward == Vector3.back",
       "true"},
      {"LookRotation",
       "return Quaternion.LookRotation(Vector3.right) * Vector3.forward == "
       "Vector3.right",
       "true"},
      {"not equal", "return Quaternion.Euler(0, 1, 0) == Quaternion.identity", "false"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformQuaternionTest, EulerMatchesTheEngineFunction) {
  // The expected value comes from the engine function instead of literals, so this test checks
  // agreement between the two and not the formula itself.
  const engine::Quaternion expected = engine::QuaternionFromEuler({15, 25, 35});
  const auto q = state().Run<engine::Quaternion>("return Quaternion.Euler(15, 25, 35)", "=test");
  // Components are compared one by one, so a result with all signs flipped would fail although it
  // stands for the same rotation.
  EXPECT_NEAR(q.x, expected.x, 1e-6);
  EXPECT_NEAR(q.y, expected.y, 1e-6);
  EXPECT_NEAR(q.z, expected.z, 1e-6);
  EXPECT_NEAR(q.w, expected.w, 1e-6);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

/*
 * Checks what scripts read from Time, and what they may write to it, on a clock that advances 0.1
 * s per frame. Each test runs a fixed number of frames and compares formatted text, so rounding in
 * the last digits doesn't matter.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformTimeTest = PlatformTest;

TEST_F(LuaPlatformTimeTest, FixedClockFrames) {
  RunFrames(3);
  static constexpr Case kCases[] = {
      {"frameCount", "return Time.frameCount", "3"},
      {"deltaTime", "return ('%.3f'):format(Time.deltaTime)", "0.100"},
      {"time", "return ('%.3f'):format(Time.time)", "0.300"},
      {"unscaledTime", "return ('%.3f'):format(Time.unscaledTime)", "0.300"},
      {"realtimeSinceStartup", "return ('%.3f'):format(Time.realtimeSinceStartup)", "0.300"},
      {"fixedDeltaTime", "return ('%.3f'):format(Time.fixedDeltaTime)", "0.020"},
      {"timeScale", "return Time.timeScale", "1.0"},
  };
  ExpectCases(kCases);
}

// Scaling applies only to frames run after the change: scaled time is 0.1 + 2 * 0.05 = 0.2, while
// unscaled time is 3 * 0.1 = 0.3.
TEST_F(LuaPlatformTimeTest, TimeScaleSetFromLua) {
  RunFrames(1);
  Exec("Time.timeScale = 0.5");
  RunFrames(2);
  static constexpr Case kCases[] = {
      {"scaled delta", "return ('%.3f'):format(Time.deltaTime)", "0.050"},
      {"unscaled delta", "return ('%.3f'):format(Time.unscaledDeltaTime)", "0.100"},
      {"scaled time", "return ('%.3f'):format(Time.time)", "0.200"},
      {"unscaled time", "return ('%.3f'):format(Time.unscaledTime)", "0.300"},
      {"negative is zero", "Time.timeScale = -1 return Time.timeScale", "0.0"},
  };
  ExpectCases(kCases);
  EXPECT_EQ(ErrorOf("Time.frameCount = 1"),
            "test:1: cannot set read-only property 'frameCount' of Time");
}

}  // namespace
}  // namespace hearth::lua::platform::testing

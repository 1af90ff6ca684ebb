/*
 * Checks the screen size, resolution requests and device information that scripts can read, and
 * confirms the requests on the engine's own screen object.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformScreenTest = PlatformTest;

TEST_F(LuaPlatformScreenTest, SizeAndResolutionRequests) {
  // The size cases come before SetResolution, which replaces the 1280x720 they expect.
  static constexpr Case kCases[] = {
      {"size", "return Screen.width .. 'x' .. Screen.height", "1280x720"},
      {"resolution",
       "local r = Screen.currentResolution return r.width .. 'x' .. r.height .. '@' "
       ".. r.refreshRate",
       "1280x720@60"},
      {"SetResolution",
       "Screen.SetResolution(800, 600, false) return Screen.width .. ' ' .. "
       "tostring(Screen.fullScreen)",
       "800 false"},
      {"dpi", "return Screen.dpi", "96.0"},
  };
  ExpectCases(kCases);
  Exec("Screen.fullScreen = true");
  // The two requests are SetResolution(800, 600, false) and the switch to full screen, which
  // counts as a request of its own and keeps the width of 800. The assertion stops the test before
  // back() could be called on an empty list.
  ASSERT_EQ(engine().screen().resolution_requests().size(), 2u);
  EXPECT_EQ(engine().screen().resolution_requests().back().width, 800);
  EXPECT_TRUE(engine().screen().fullScreen());
}

// The device as the system describes it: every figure is there and plausible.
TEST_F(LuaPlatformScreenTest, SystemInfoDescribesTheDevice) {
  // The terms form one condition, so a failure shows only that some term did not hold. The system
  // name has to begin with Linux, which ties this test to that platform.
  EXPECT_EQ(Eval(R"(
    return #SystemInfo.deviceModel > 0 and SystemInfo.systemMemorySize > 0 and
           SystemInfo.processorCount >= 1 and SystemInfo.operatingSystem:find("Linux") == 1 and
           SystemInfo.graphicsDeviceName == "")"),
            "true");
}

}  // namespace
}  // namespace hearth::lua::platform::testing

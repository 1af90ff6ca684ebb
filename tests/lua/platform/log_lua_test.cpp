/*
 * Runs the Lua Log functions and counts what arrives in the engine's log under each type. It also
 * covers how values that are not strings become text, and that the LogType numbers scripts see are
 * fixed.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using engine::LogType;
using LuaPlatformLogTest = PlatformTest;

TEST_F(LuaPlatformLogTest, LinesReachTheEngineLogWithTheirType) {
  Exec(R"(
    Log.Info('plain info')
    Log.Log('also info')
    Log.Warning('careful')
    Log.Error('broken')
  )");
  // Log.Info and Log.Log both arrive as LogType::Log.
  EXPECT_EQ(Logged(LogType::Log, "plain info"), 1);
  EXPECT_EQ(Logged(LogType::Log, "also info"), 1);
  EXPECT_EQ(Logged(LogType::Warning, "careful"), 1);
  EXPECT_EQ(Logged(LogType::Error, "broken"), 1);
}

TEST_F(LuaPlatformLogTest, AnyValueIsLoggedAsTostringShowsIt) {
  // Nil is a legal argument and is logged as 'nil'. When a __tostring handler raises, the error's
  // message is logged in place of the value.
  Exec(R"(
    Log.Info(nil)
    Log.Info(42)
    Log.Info(true)
    Log.Info(Vector2(1, 2))
    Log.Info(setmetatable({}, {__tostring = function() return 'custom text' end}))
    Log.Info(setmetatable({}, {__tostring = function() error('tostring failed') end}))
  )");
  EXPECT_EQ(Logged(LogType::Log, "nil"), 1);
  EXPECT_EQ(Logged(LogType::Log, "42"), 1);
  EXPECT_EQ(Logged(LogType::Log, "true"), 1);
  EXPECT_EQ(Logged(LogType::Log, "(1.00, 2.00)"), 1);
  EXPECT_EQ(Logged(LogType::Log, "custom text"), 1);
  EXPECT_EQ(Logged(LogType::Log, "tostring failed"), 1);
}

TEST_F(LuaPlatformLogTest, EnumerationValuesAreTheEngines) {
  // The numbers do not rise with severity: Error is 0 and Log is 3, so scripts cannot compare them
  // to filter lines.
  static constexpr Case kCases[] = {
      {"Error", "return LogType.Error", "0"},         {"Assert", "return LogType.Assert", "1"},
      {"Warning", "return LogType.Warning", "2"},     {"Log", "return LogType.Log", "3"},
      {"Exception", "return LogType.Exception", "4"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

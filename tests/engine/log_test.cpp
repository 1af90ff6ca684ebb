/*
 * Checks that Logger passes lines to its callbacks and its file, and which logger CurrentLogger
 * returns. Callbacks are held by token and may misbehave while a line is being delivered, without
 * harming the caller or the callbacks after them.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

struct Line {
  std::string message, trace;
  LogType type;
  bool operator==(const Line&) const = default;
};

TEST(LoggerTest, CallbacksReceiveEveryLineWithItsType) {
  Logger log({}, false);
  std::vector<Line> lines;
  const int token =
      log.AddCallback([&lines](const std::string& m, const std::string& t, LogType type) {
        lines.push_back({m, t, type});
      });
  log.Info("info");
  log.Warning("warn");
  log.Error("错误");
  log.Assert("assert");
  log.Exception("boom", "at frame 1");
  EXPECT_EQ(lines, (std::vector<Line>{{"info", "", LogType::Log},
                                      {"warn", "", LogType::Warning},
                                      {"错误", "", LogType::Error},
                                      {"assert", "", LogType::Assert},
                                      {"boom", "at frame 1", LogType::Exception}}));
  // The token from AddCallback ends the subscription, so the next line must leave the count at
  // five.
  log.RemoveCallback(token);
  log.Info("unheard");
  EXPECT_EQ(lines.size(), 5u);
}

TEST(LoggerTest, CallbacksMayRemoveThemselvesThrowOrLog) {
  Logger log({}, false);
  int once_calls = 0, later_calls = 0, echo_calls = 0;
  int once = 0;
  // The lambda captures once by reference because the token is only assigned after AddCallback
  // returns. It then removes itself in the middle of a delivery.
  once = log.AddCallback([&](const std::string&, const std::string&, LogType) {
    ++once_calls;
    log.RemoveCallback(once);
  });
  log.AddCallback([](const std::string&, const std::string&, LogType) {
    throw std::runtime_error("listener failed");
  });
  log.AddCallback([&](const std::string& m, const std::string&, LogType) {
    ++echo_calls;
    log.Info("echo of " + m);  // logs from inside: bounded, not endless
  });
  // Registered last, so its count proves that neither the removal nor the exception before it cut
  // the delivery short.
  log.AddCallback([&](const std::string&, const std::string&, LogType) { ++later_calls; });
  EXPECT_NO_THROW(log.Info("first"));
  EXPECT_NO_THROW(log.Info("second"));
  EXPECT_EQ(once_calls, 1);
  // More than the two direct lines, because the echoed lines arrive here too.
  EXPECT_GT(later_calls, 2);
  EXPECT_LT(echo_calls, 20);
}

TEST(LoggerTest, WritesTheLogFile) {
  TempFolder folder;
  const auto file = folder.path() / "game.log";
  {
    // The inner scope destroys the logger before the file is read back.
    Logger log(file.string(), false);
    log.Info("hello file");
    log.Error("bad thing");
  }
  const auto text = ReadFileText(file);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("hello file"), std::string::npos);
  EXPECT_NE(text->find("bad thing"), std::string::npos);
}

TEST(LoggerTest, CurrentLoggerFollowsTheLatestLiveOne) {
  Logger outer({}, false);
  SetCurrentLogger(&outer);
  {
    Logger inner({}, false);
    SetCurrentLogger(&inner);
    EXPECT_EQ(&CurrentLogger(), &inner);
  }
  // The inner logger was destroyed while current, so the lookup must fall back to outer, not to a
  // dangling pointer.
  EXPECT_EQ(&CurrentLogger(), &outer);
  SetCurrentLogger(nullptr);
  // CurrentLogger returns a reference, so even after null there has to be some other logger behind
  // it.
  EXPECT_NE(&CurrentLogger(), &outer);
}

}  // namespace
}  // namespace hearth::engine::test

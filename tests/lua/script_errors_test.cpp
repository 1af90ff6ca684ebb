/*
 * Checks how script errors are reported: repeats are folded into counts, listeners are told, and
 * tracebacks reach the log. The fixture joins a logger, a capture and a reporter, so a test raises
 * or reports an error, moves now_ if time matters, and then counts captured lines.
 * ReportScriptError finds the reporter through the Lua state, which is why SetUp attaches it.
 */
#include "lua/script_errors.h"

#include <gmock/gmock.h>

#include "engine/log.h"
#include "lua/error.h"
#include "lua_test.h"
#include "support/log_capture.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;

// A reporter on a clock the test moves by hand, logging into a captured logger.
class ScriptErrorsTest : public LuaTest {
 protected:
  void SetUp() override {
    capture_.Attach(log_);
    state.set_errors(&errors_);
  }
  // The reporter is a member of this fixture and is destroyed before the inherited state, so the
  // state must let go of the pointer first.
  void TearDown() override { state.set_errors(nullptr); }
  // An error's first line and its repeat counts both hold the message, so a fragment of the
  // message counts both kinds.
  int Lines(std::string_view fragment) {
    return capture_.Count(engine::LogType::Exception, {fragment});
  }

  engine::Logger log_{{}, false};
  hearth::testing::LogCapture capture_;
  double now_ = 0;
  // Declared after log_ and now_ because it uses both; the lambda reads now_ at each call, so
  // changing now_ is enough to pass time.
  ScriptErrors errors_{log_, [this] { return now_; }};
};

TEST_F(ScriptErrorsTest, AnErrorRepeatingEveryFrameIsLoggedOnceAndThenCountedEachSecond) {
  auto update = Eval<Function<void()>>("return function() error('boom') end");
  std::vector<std::string> heard;
  errors_.AddListener([&heard](const std::string& frame, const std::string& message) {
    heard.push_back(frame + " | " + message);
  });
  for (int frame = 0; frame < 150; ++frame) {  // two and a half seconds at 60 frames a second
    try {
      update();
    } catch (const Error& e) {
      errors_.Report("UILogic 'Main' OnUpdate", e);
    }
    // The clock moves after the report, so the first error is at 0 s and the last near 2.48 s; the
    // repeats since the count at about 2 s are still waiting when the loop ends.
    now_ += 1.0 / 60;
  }
  ASSERT_FALSE(capture_.lines().empty());
  const auto& first = capture_.lines().front();
  EXPECT_THAT(first.message, HasSubstr("UILogic 'Main' OnUpdate: test:1: boom"));
  EXPECT_EQ(Lines("boom"), 3) << capture_.Dump();  // the first, then one count a second
  EXPECT_EQ(Lines("times in the last second"), 2) << capture_.Dump();
  EXPECT_EQ(heard.size(), 1u);  // listeners hear of each error logged, not of its repeats
  EXPECT_THAT(heard.front(), HasSubstr("UILogic 'Main' OnUpdate | test:1: boom"));
  EXPECT_EQ(errors_.reported(), 150);
  // The repeats since the last count come out before a different error, and at Flush.
  errors_.Report("timer 3", "other", "");
  EXPECT_EQ(Lines("boom (repeated"), 3) << capture_.Dump();
  EXPECT_THAT(capture_.lines().back().message, HasSubstr("timer 3: other"));
  errors_.Report("timer 3", "other", "");
  errors_.Flush();
  EXPECT_THAT(capture_.lines().back().message, HasSubstr("timer 3: other (repeated 1 time more)"));
  errors_.Flush();  // nothing left to say
  EXPECT_EQ(Lines("other"), 2);
}

TEST_F(ScriptErrorsTest, ANotedErrorReachesTheListenersWithoutALogLine) {
  std::string heard;
  errors_.AddListener([&heard](const std::string& frame, const std::string& message) {
    heard = frame + " | " + message;
  });
  errors_.Note("EntityLogic callback", "test:3: bad show");
  EXPECT_EQ(heard, "EntityLogic callback | test:3: bad show");
  EXPECT_TRUE(capture_.lines().empty());
  EXPECT_EQ(errors_.reported(), 1);
}

TEST_F(ScriptErrorsTest, TheSameMessageFromAnotherFrameIsANewError) {
  errors_.Report("event 1", "bad", "stack traceback:\n\t[C]: in ?");
  errors_.Report("event 2", "bad", "stack traceback:\n\t[C]: in ?");
  // Going back to the first pair is logged again although it was seen before: the report from
  // event 2 ended its run of repeats.
  errors_.Report("event 1", "bad", "");
  EXPECT_EQ(Lines("bad"), 3);
}

TEST_F(ScriptErrorsTest, ATracebackTravelsAsTheStackTraceAndAStateWithoutReporterLogsDirectly) {
  std::string trace;
  log_.AddCallback(
      [&trace](const std::string&, const std::string& stack, engine::LogType) { trace = stack; });
  auto failing = Eval<Function<void()>>("return function() local x = nil; x.y = 1 end");
  try {
    failing();
  } catch (const Error& e) {
    ReportScriptError(failing.ref(), log_, "timer 7", e);
  }
  EXPECT_THAT(trace, HasSubstr("stack traceback"));
  EXPECT_EQ(Lines("timer 7: test:1:"), 1);
  EXPECT_EQ(errors_.reported(), 1);
  // With no reporter on the state the line goes straight to log_, so reported() stays at 1.
  state.set_errors(nullptr);
  try {
    failing();
  } catch (const Error& e) {
    ReportScriptError(failing.ref(), log_, "timer 8", e);
  }
  EXPECT_EQ(Lines("timer 8: test:1:"), 1);
  EXPECT_EQ(errors_.reported(), 1);
}

TEST_F(ScriptErrorsTest, CompileChecksWithoutRunningAndNamesTheLine) {
  EXPECT_TRUE(state.Compile("ran = true", "@ok"));
  // The chunk was compiled but not run, so the assignment never happened.
  EXPECT_TRUE(state.GetGlobal("ran").IsNil());
  auto broken = state.Compile("local a =\nfunction(", "@ui.Main");
  ASSERT_FALSE(broken);
  EXPECT_THAT(broken.error(), HasSubstr("ui.Main:2:"));
}

}  // namespace
}  // namespace hearth::lua

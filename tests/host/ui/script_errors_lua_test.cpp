// Errors scripts raise into the host: each logged once, naming the host call that ran the script,
// with the Lua traceback as the line's stack trace; the same error every frame is counted.
#include <gmock/gmock.h>

#include "window_test.h"

namespace hearth {
namespace {

using ::testing::HasSubstr;

class ScriptErrorsLuaTest : public testing::WindowTest {
 protected:
  // Exception lines containing `fragment`.
  std::vector<testing::LogLine> Lines(std::string_view fragment) const {
    std::vector<testing::LogLine> found;
    for (const auto& line : log_) {
      if (line.type == engine::LogType::Exception &&
          line.message.find(fragment) != std::string::npos)
        found.push_back(line);
    }
    return found;
  }
};

TEST_F(ScriptErrorsLuaTest, AWindowUpdateFailingEveryFrameIsLoggedOnceThenCounted) {
  AddScript("ui.test.failing", "function OnUpdate() local t = nil; t.x = 1 end");
  Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', UILuaData('ui.test.failing'))");
  Settle();
  Frames(120);  // 2.4 s of frames of 0.02 s
  const auto lines = Lines("attempt to index");
  ASSERT_FALSE(lines.empty()) << LogText();
  EXPECT_THAT(lines.front().message, HasSubstr("UILogic 'Bag' OnUpdate: ui.test.failing:1:"));
  EXPECT_THAT(lines.front().stack_trace, HasSubstr("stack traceback"));
  // The first line, then one count for each second that went by.
  EXPECT_LE(lines.size(), 4u) << LogText();
  EXPECT_FALSE(Lines("times in the last second").empty()) << LogText();
  // Quitting logs the count not yet logged.
  engine_->application().Quit(0);
  Frames(1);
  EXPECT_FALSE(Lines("more)").empty()) << LogText();
}

TEST_F(ScriptErrorsLuaTest, TimersEventsAndGlobalsNameTheirFrame) {
  const struct {
    const char* setup;
    const char* frame;
  } cases[] = {
      {"ClientApp.Timer.helper:add(0, 0, function() error('in a timer') end)", "timer "},
      {"ClientApp.Lua:Subscribe(77, function() error('in an event') end); ClientApp.Lua:Fire(77, "
       "1)",
       "event 77: "},
      {"function OnApplicationFocus() error('in a global') end", "global OnApplicationFocus: "},
  };
  for (const auto& c : cases) Exec(c.setup);
  engine_->SetFocus(true);
  Frames(5);
  for (const auto& c : cases) {
    EXPECT_FALSE(Lines(c.frame).empty()) << c.frame << "\n" << LogText();
  }
  for (const char* message : {"in a timer", "in an event", "in a global"}) {
    const auto lines = Lines(message);
    ASSERT_EQ(lines.size(), 1u) << message << "\n" << LogText();
    EXPECT_THAT(lines.front().stack_trace, HasSubstr("stack traceback")) << message;
  }
}

}  // namespace
}  // namespace hearth

// The in-game debugger window through the real host: ClientApp.Debugger from scripts, its toolkit
// objects on the stage's root over the game's windows, the log's filters and bound, clicks
// through the toolkit's touch path, the console line typed through the engine's input, the other
// tabs, and a golden image of the demo's main window with the window open.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "devtools_fixture.h"
#include "engine/bytes.h"
#include "engine/input.h"
#include "host/devtools/debugger_component.h"
#include "host/script_test.h"
#include "render/golden.h"
#include "render/gpu_renderer.h"
#include "uikit/stage.h"
#include "uikit/ui_button.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_text_field.h"

namespace hearth::testing {
namespace {

using devtools::DebuggerComponent;
using devtools::DebuggerLevel;
using devtools::DebuggerLog;
using devtools::DebuggerView;

class DebuggerTest : public ScriptTest {
 protected:
  DebuggerComponent& Debugger() {
    DebuggerComponent* debugger = ClientApp::Get<DebuggerComponent>();
    EXPECT_NE(debugger, nullptr);
    return *debugger;
  }
  uikit::UiRoot& Root() { return uikit::Stage::Of(*engine_).root(); }
  std::shared_ptr<uikit::UiComponent> Panel() {
    return std::dynamic_pointer_cast<uikit::UiComponent>(
        Root().GetChild(DebuggerView::kPanelName).get());
  }
  template <class T>
  std::shared_ptr<T> Part(const std::string& name) {
    auto panel = Panel();
    if (!panel) return nullptr;
    return std::dynamic_pointer_cast<T>(panel->GetChild(name).get());
  }
  // The texts of the content rows shown, top to bottom.
  std::vector<std::string> Rows() {
    std::vector<std::string> texts;
    auto rows = Part<uikit::UiComponent>("rows");
    if (!rows) return texts;
    for (int i = 0; i < rows->child_count(); ++i) {
      auto field = std::dynamic_pointer_cast<uikit::UiTextField>(rows->GetChildAt(i).get());
      if (field && field->visible()) texts.push_back(field->text());
    }
    return texts;
  }
  bool RowsHave(const std::string& fragment) {
    for (const auto& row : Rows()) {
      if (row.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  std::string RowText() {
    std::string text;
    for (const auto& row : Rows()) text += "  " + row + "\n";
    return text;
  }
  // A tap on a part of the panel through the engine's touches, as a finger gives them.
  void Tap(const std::string& part) {
    auto object = Part<uikit::UiObject>(part);
    ASSERT_NE(object, nullptr) << part;
    const uikit::Point top = object->LocalToTop({object->size().x / 2, object->size().y / 2});
    const uikit::Point screen = {top.x * Root().content_scale_factor(),
                                 top.y * Root().content_scale_factor()};
    const engine::Vector2 at{screen.x, static_cast<float>(engine_->screen().height()) - screen.y};
    engine_->input().InjectTouch(3, at);
    engine_->RunFrame();
    engine_->input().InjectTouch(3, at, true);
    engine_->RunFrame();
    engine_->RunFrame();
  }
  // A finger on the window's rows moves down by `dy` root units (up when negative) and lifts.
  void Drag(float dy) {
    auto rows = Part<uikit::UiObject>("rows");
    ASSERT_NE(rows, nullptr);
    const uikit::Point top = rows->LocalToTop({rows->size().x / 2, rows->size().y / 2});
    const float height = static_cast<float>(engine_->screen().height());
    const float scale = Root().content_scale_factor();
    engine_->input().InjectTouch(4, {top.x * scale, height - top.y * scale});
    engine_->RunFrame();
    engine_->input().InjectTouch(4, {top.x * scale, height - (top.y + dy) * scale});
    engine_->RunFrame();
    engine_->input().InjectTouch(4, {top.x * scale, height - (top.y + dy) * scale}, true);
    engine_->RunFrame();
  }
  void Press(engine::KeyCode key) {
    engine_->input().InjectKey(key, true);
    engine_->RunFrame();
    engine_->input().InjectKey(key, false);
    engine_->RunFrame();
  }
  void Type(const std::string& text) {
    engine_->input().InjectText(text);
    engine_->RunFrame();
  }
};

TEST_F(DebuggerTest, ScriptsReachTheWindowAsClientAppDebuggerAndToggleIt) {
  Boot();
  const std::vector<Snippet> snippets = {
      {"return tostring(ClientApp.Debugger ~= nil)", "true"},
      {"return tostring(ClientApp.Debugger.ActiveWindow)", "false"},
      {"ClientApp.Debugger:Show() return tostring(ClientApp.Debugger.ActiveWindow)", "true"},
      {"ClientApp.Debugger:Toggle() return tostring(ClientApp.Debugger.ActiveWindow)", "false"},
      {"ClientApp.Debugger.ActiveWindow = true return tostring(ClientApp.Debugger.ActiveWindow)",
       "true"},
      {"ClientApp.Debugger:Hide() return tostring(ClientApp.Debugger.ActiveWindow)", "false"},
      {"return ClientApp.Debugger.CurrentTab", "Console"},
      {"ClientApp.Debugger.CurrentTab = 'Profiler' return ClientApp.Debugger.CurrentTab",
       "Profiler"},
      {"return tostring(ClientApp.Debugger.ShowWarning)", "true"},
      {"ClientApp.Debugger.ShowWarning = false return tostring(ClientApp.Debugger.ShowWarning)",
       "false"},
      {"return tostring(ClientApp.Debugger.MaxLogLines)", "500"},
      {"ClientApp.Debugger.ConsoleInput = 'x = 1' return ClientApp.Debugger.ConsoleInput", "x = 1"},
  };
  for (const Snippet& s : snippets) EXPECT_EQ(Eval<std::string>(s.code), s.expected) << s.code;
  EXPECT_NE(ErrorOf("ClientApp.Debugger.CurrentTab = 'Network'")
                .find("expected \"Console\", \"Information\", \"Memory\" or \"Profiler\", got "
                      "\"Network\""),
            std::string::npos);
  EXPECT_EQ(Eval<std::string>("return ClientApp.Debugger.CurrentTab"), "Profiler");
}

TEST_F(DebuggerTest, TheWindowIsOnTheRootOverTheGameAndGoesWhenHidden) {
  Boot();
  EXPECT_EQ(Panel(), nullptr) << "hidden: no toolkit objects at all";
  // A game window with a high sorting order of its own, added after the start.
  auto game = std::make_shared<uikit::UiComponent>();
  game->set_name("GameWindow");
  game->set_sorting_order(1000);
  game->set_size({400, 400});
  Root().AddChild(game);
  Exec("ClientApp.Debugger:Show()");
  engine_->RunFrame();
  auto panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Root().DrawOrder().back(), panel) << "drawn last, over every window";
  EXPECT_EQ(Root().HitTestAt({20, 300}), panel) << "its area keeps touches from the game";
  EXPECT_GT(panel->size().x, 0);
  EXPECT_NE(Part<uikit::UiButton>("tab.Console"), nullptr);
  EXPECT_TRUE(Part<uikit::UiButton>("tab.Console")->selected());
  const int objects = Root().child_count();

  Exec("ClientApp.Debugger:Hide()");
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_TRUE(panel->disposed());
  EXPECT_EQ(Root().child_count(), objects - 1);
  // Hidden, lines still join the bounded log, but nothing is drawn for them.
  engine_->log().Info("while hidden");
  engine_->RunFrame();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(Root().child_count(), objects - 1);

  // The keys: backquote opens it, F1 closes it, through the engine's input.
  Press(engine::KeyCode::BackQuote);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(RowsHave("while hidden")) << RowText();
  Press(engine::KeyCode::F1);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(Debugger().ActiveWindow());

  // Its close button, tapped: the window goes from inside its own click.
  Debugger().Show();
  Tap("close");
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(Debugger().ActiveWindow());
  // A start scene that turns the keys off leaves the window to scripts and --debugger.
  Exec("ClientApp.Debugger.m_ToggleKeys = false");
  Press(engine::KeyCode::BackQuote);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(DebuggerTest, TheLogFiltersByLevelCountsEachAndKeepsTheNewestLines) {
  Boot();
  Debugger().ClearLog();
  engine_->log().Info("an info line");
  engine_->log().Warning("a warning line");
  engine_->log().Error("an error line");
  engine_->log().Assert("an assert line");
  engine_->log().Exception("an exception line", "at somewhere");
  engine_->log().Info("a line\nwith a second line");
  Debugger().Show();
  engine_->RunFrame();
  for (const char* line :
       {"an info line", "a warning line", "an error line", "an assert line", "an exception line"}) {
    EXPECT_TRUE(RowsHave(line)) << line << "\n" << RowText();
  }
  EXPECT_TRUE(RowsHave("a line")) << RowText();
  EXPECT_FALSE(RowsHave("with a second line")) << "a log line shows its first line";
  EXPECT_EQ(Part<uikit::UiButton>("filter.0")->title(), "Info (2)");
  EXPECT_EQ(Part<uikit::UiButton>("filter.1")->title(), "Warning (1)");
  EXPECT_EQ(Part<uikit::UiButton>("filter.2")->title(), "Error (2)");
  EXPECT_EQ(Part<uikit::UiButton>("filter.3")->title(), "Fatal (1)");

  // A tap on a filter button goes through the toolkit's normal touch path.
  Tap("filter.1");
  EXPECT_FALSE(Debugger().LevelShown(DebuggerLevel::Warning));
  EXPECT_FALSE(Part<uikit::UiButton>("filter.1")->selected());
  EXPECT_FALSE(RowsHave("a warning line")) << RowText();
  EXPECT_TRUE(RowsHave("an error line")) << RowText();
  EXPECT_EQ(Eval<std::string>("return tostring(ClientApp.Debugger.ShowWarning)"), "false");
  Exec("ClientApp.Debugger.ShowError = false ClientApp.Debugger.ShowWarning = true");
  engine_->RunFrame();
  EXPECT_TRUE(RowsHave("a warning line")) << RowText();
  EXPECT_FALSE(RowsHave("an error line")) << RowText();
  EXPECT_FALSE(RowsHave("an assert line")) << RowText();
  EXPECT_EQ(Eval<std::string>("return tostring(ClientApp.Debugger.ErrorCount)"), "2");

  // Scrolled to the newest: the last rows are the latest lines; the ring keeps kMaxLines.
  for (int i = 0; i < 700; ++i) engine_->log().Info("line {}", i);
  engine_->RunFrame();
  const auto rows = Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), "line 699");
  EXPECT_EQ(static_cast<int>(rows.size()), Debugger().view().row_capacity());
  EXPECT_EQ(Debugger().log().size(), DebuggerLog::kMaxLines);
  EXPECT_EQ(Debugger().log().count(DebuggerLevel::Info), 702);
  EXPECT_EQ(Eval<std::string>("return tostring(ClientApp.Debugger.LogLineCount)"), "500");

  // A finger dragged down over the window by five rows shows older lines; they stay while new
  // lines arrive; a drag past the oldest line kept stops there; Return follows the newest again.
  Drag(DebuggerView::kRowHeight * 5 + 4);
  EXPECT_EQ(Debugger().scroll(), 5);
  EXPECT_EQ(Rows().back(), "line 694") << RowText();
  engine_->log().Info("a newer line");
  engine_->RunFrame();
  EXPECT_EQ(Rows().back(), "line 694") << RowText();
  Drag(-DebuggerView::kRowHeight * 2 - 4);  // below it: the newer line, lines 699 to 697
  EXPECT_EQ(Rows().back(), "line 696") << RowText();
  Debugger().Scroll(1000);
  EXPECT_EQ(Rows().front(), "line 201") << "the oldest of the 500 kept\n" << RowText();
  Press(engine::KeyCode::Return);  // nothing typed: no line, but the rows stay put
  Debugger().Execute("");
  engine_->RunFrame();
  EXPECT_EQ(Debugger().scroll(), 0);
  EXPECT_EQ(Rows().back(), "> ") << RowText();

  Tap("clear");
  EXPECT_TRUE(Rows().empty()) << RowText();
  EXPECT_EQ(Part<uikit::UiButton>("filter.0")->title(), "Info (0)");
}

TEST_F(DebuggerTest, LongLinesAreCutWithoutSplittingACharacter) {
  Boot();
  Debugger().ClearLog();
  std::string long_line;
  while (long_line.size() < 2 * DebuggerLog::kMaxLineBytes) long_line += "资源";
  engine_->log().Info(long_line);
  const auto lines = Debugger().log().Tail(1, {true, true, true, true});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].text.size(), DebuggerLog::kMaxLineBytes);
  EXPECT_EQ(lines[0].text.size() % 3, 0u) << "whole three-byte characters only";
  // A reply of many lines shows the first ones and says how many it left out.
  std::string reply;
  for (int i = 0; i < 100; ++i) reply += "row\n";
  Debugger().log().AddConsole(DebuggerLevel::Output, reply);
  const auto tail = Debugger().log().Tail(2, {true, true, true, true});
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_EQ(tail[0].text, "row");
  EXPECT_EQ(tail[1].text, "... (60 more lines)");
}

TEST_F(DebuggerTest, TheConsoleLineIsTypedEvaluatedAndShowsResultsAndErrors) {
  Boot();
  // Scripts see the same typing.
  engine_->input().InjectText("typed");
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return Input.inputString"), "typed");
  EXPECT_EQ(Eval<std::string>("return tostring(KeyCode.BackQuote)"), "96");
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return Input.inputString"), "");
  EXPECT_EQ(Debugger().input_line(), "") << "typing into a hidden window goes nowhere";

  Exec("debugger_value = 40");
  Debugger().ClearLog();
  // The backquote that opens the window is no part of the line.
  engine_->input().InjectKey(engine::KeyCode::BackQuote, true);
  engine_->input().InjectText("`");
  engine_->RunFrame();
  engine_->input().InjectKey(engine::KeyCode::BackQuote, false);
  ASSERT_TRUE(Debugger().ActiveWindow());
  EXPECT_EQ(Debugger().input_line(), "");
  Type("return debugger_value + 3");
  Press(engine::KeyCode::Backspace);
  Type("2");
  EXPECT_EQ(Debugger().input_line(), "return debugger_value + 2");
  EXPECT_EQ(Part<uikit::UiTextField>("input")->text(), "> return debugger_value + 2_");
  Press(engine::KeyCode::Return);
  EXPECT_EQ(Debugger().input_line(), "");
  EXPECT_TRUE(RowsHave("> return debugger_value + 2")) << RowText();
  EXPECT_TRUE(RowsHave("42")) << RowText();

  Type("print('said', 1) debugger_value = nil");
  Press(engine::KeyCode::Return);
  EXPECT_TRUE(RowsHave("said    1")) << RowText();
  EXPECT_EQ(Eval<std::string>("return tostring(debugger_value)"), "nil");

  Type("error('boom')");
  Press(engine::KeyCode::Return);
  EXPECT_TRUE(RowsHave("console:1: boom")) << RowText();
  EXPECT_TRUE(RowsHave("stack traceback:")) << RowText();
  // A runaway line stops; the game goes on.
  const devtools::ConsoleReply stopped = Debugger().Execute("while true do end");
  EXPECT_FALSE(stopped.ok);
  engine_->RunFrame();
  EXPECT_TRUE(RowsHave("console line stopped")) << RowText();
  EXPECT_TRUE(engine_->running());

  // The arrows walk the history.
  Press(engine::KeyCode::UpArrow);
  EXPECT_EQ(Debugger().input_line(), "while true do end");
  Press(engine::KeyCode::UpArrow);
  EXPECT_EQ(Debugger().input_line(), "error('boom')");
  Press(engine::KeyCode::DownArrow);
  Press(engine::KeyCode::DownArrow);
  EXPECT_EQ(Debugger().input_line(), "");
}

TEST_F(DebuggerTest, TheOtherTabsShowTheSystemTheMemoryAndTheLastFrameProfile) {
  Boot();
  Debugger().Show();
  Tap("tab.Information");
  EXPECT_EQ(Debugger().CurrentTab(), DebuggerComponent::Tab::Information);
  EXPECT_TRUE(Part<uikit::UiButton>("tab.Information")->selected());
  EXPECT_FALSE(Part<uikit::UiTextField>("input")->visible()) << "the input line is the console's";
  for (const char* fragment : {"Device model: ", "Operating system: ", "Processors: ",
                               "System memory: ", "Graphics device: none (no renderer)",
                               "Screen: 1280 x 720 px", "Time scale: 1", "Frame rate: "}) {
    EXPECT_TRUE(RowsHave(fragment)) << fragment << "\n" << RowText();
  }
  Exec("ClientApp.Debugger.CurrentTab = 'Memory'");
  engine_->RunFrame();
  for (const char* fragment :
       {"Lua memory: ", "Scripts stored: ", "Engine objects: ", "Loaded scenes: ",
        "Assets loaded: 0", "Objects on the root: ", "Log lines kept: "}) {
    EXPECT_TRUE(RowsHave(fragment)) << fragment << "\n" << RowText();
  }
  ASSERT_FALSE(engine_->profiler().enabled());
  Exec("ClientApp.Debugger.CurrentTab = 'Profiler'");
  EXPECT_TRUE(engine_->profiler().enabled()) << "on while the profile is shown";
  for (int i = 0; i < 20; ++i) engine_->RunFrame();
  EXPECT_TRUE(RowsHave("Frame ")) << RowText();
  EXPECT_TRUE(RowsHave("Update  ")) << RowText();
  EXPECT_TRUE(RowsHave(" ms")) << RowText();
  auto rows = Part<uikit::UiComponent>("rows");
  int bars = 0;
  for (int i = 0; i < rows->child_count(); ++i) {
    auto bar = std::dynamic_pointer_cast<uikit::UiGraph>(rows->GetChildAt(i).get());
    if (bar && bar->visible()) ++bars;
  }
  EXPECT_GT(bars, 2);
  Debugger().Hide();
  EXPECT_FALSE(engine_->profiler().enabled()) << "off again once nothing shows it";
}

// The demo's main window on a portrait screen of its design size, the debugger open over it on
// its console, with lines of every level and a console line with its error.
TEST_F(DebuggerTest, GoldenTheDemoMainWindowWithTheDebuggerOpen) {
  engine::EngineConfig config = BootConfig();
  config.application.screen_width = 720;
  config.application.screen_height = 1280;
  StartEngine(config);
  InstallHost();
  auto installed = render::GpuRenderer::InstallHeadless(*engine_);
  ASSERT_TRUE(installed) << installed.error();
  (*installed)->set_ui_source([this](uikit::UiDrawList& list) {
    uikit::Stage::Of(*engine_).BuildDrawList(list);
  });
  engine::LoadScene(*engine_, kStartScene, "Assets/Game/Start.scene");
  engine_->RunFrame();
  std::ifstream in(HEARTH_SOURCE_DIR "/demo/Assets/Game/BuildResources/UI/Main_fui.bytes",
                   std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  uikit::Stage& stage = uikit::Stage::Of(*engine_);
  stage.packages().AddPackage(engine::ToBytes(bytes.str()), "Main_fui", "Main_", nullptr);
  auto main =
      std::dynamic_pointer_cast<uikit::UiComponent>(stage.packages().CreateObject("Main", "Main"));
  ASSERT_NE(main, nullptr);
  Root().AddChild(main);
  auto panel = std::dynamic_pointer_cast<uikit::UiComponent>(main->GetChild("mx_panel").get());
  ASSERT_NE(panel, nullptr);
  std::dynamic_pointer_cast<uikit::UiTextField>(panel->GetChild("mx_account").get())
      ->set_text("欢迎回来，player_one");
  std::dynamic_pointer_cast<uikit::UiTextField>(panel->GetChild("mx_gold").get())->set_text("1200");

  Debugger().ClearLog();
  engine_->log().Info("ProcedureLua: the main script ran");
  engine_->log().Info("UI: opened Main (group UI, serial 1)");
  engine_->log().Warning("Sound: group 'Music' is full; the new sound replaces the lowest");
  engine_->log().Error("CustomResource: download of avatar.png failed: 404");
  engine_->log().Exception("UILogic 'Main' OnUpdate: main:12: attempt to index a nil value");
  engine_->log().Info("资源版本 1.0.3");
  Debugger().Show();
  Type("return ClientApp.Debugger.CurrentTab, 6 * 7");
  Press(engine::KeyCode::Return);
  Type("error('boom')");
  Press(engine::KeyCode::Return);
  Type("ClientApp.UI");
  engine_->RunFrame();
  EXPECT_TRUE(MatchesGolden("debugger_demo_main", (*installed)->ReadScreenPixels()));
}

// `hearth --debugger` opens the window from the start and headless typing reaches its console
// line: the typed line runs in the game's Lua state (the game hears it at its quit).
class DebuggerPlayerTest : public devtools::DevToolsFixture {};

TEST_F(DebuggerPlayerTest, TheOptionOpensTheWindowAndTypedLinesRunInTheGame) {
  Script("main.bytes", R"(
    function OnApplicationQuit()
      local f = io.open("answer.txt", "w")
      f:write(tostring(debugger_answer), " ", tostring(ClientApp.Debugger.ActiveWindow))
      f:close()
    end)");
  player::PlayerOptions o = Options();
  o.frames = 60;
  o.debugger = true;
  o.typed = {"debugger_answer = 6 * 7@0.5"};
  o.presses = {"Return@0.5"};
  player::Player player(o);
  ASSERT_TRUE(player.Boot()) << player.failure();
  player.Run();
  std::ifstream in(dir_.path() / "answer.txt");
  std::string answer;
  std::getline(in, answer);
  EXPECT_EQ(answer, "42 true") << player.Trace();
  EXPECT_NE(player.Trace().find("text typed (headless input): debugger_answer = 6 * 7"),
            std::string::npos)
      << player.Trace();
}

TEST_F(DebuggerPlayerTest, AMalformedTypedEntryIsRefusedNamingIt) {
  player::PlayerOptions o = Options();
  o.typed = {"no seconds"};
  player::Player player(o);
  EXPECT_FALSE(player.Boot());
  EXPECT_NE(player.failure().find("--type expects TEXT@SECONDS"), std::string::npos)
      << player.failure();
}

}  // namespace
}  // namespace hearth::testing

// The native loading screen as the launch and update procedures drive it: ready before its
// first frame, the progress text and bar, the speed label, the message boxes, and closing itself
// at the first form opened in the group "UI".
#include "host/ui/loading_ui_logic.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/http/download_component.h"
#include "hearth-serve/dev_content_server.h"
#include "loading_test.h"

namespace hearth {
namespace {

using testing::LoadingTest;

// Each test drives one loading window through the fixture and compares what it shows after the
// calls. Most start with OpenScreen, which opens the window and runs one frame, because
// LoadingUILogic::Instance() is null until that frame has run. SetProgress, SetVer, OKBox and
// YesNOBox act at once, so their results are read straight back by node path or controller page.
// The speed label is refreshed by frames instead, so those tests set IsShowSpeed and speedtxt and
// run frames before reading it. The last tests close the window by id or destroy its component,
// and expect Instance() to be null again.
TEST_F(LoadingTest, TheScreenIsReadyAfterItsFirstFrameWithEmptyTextsAndLocalizedButtons) {
  native().SetUixmlName("loading");
  // The first form gets id 1; the same number keys UIGroup and is carried by the logic as Id.
  ASSERT_EQ(native().OpenUIForm(testing::kLoadingScreen), 1);
  EXPECT_EQ(LoadingUILogic::Instance(), nullptr) << "set before the first frame, not at creation";
  engine::SceneObject* window = native().UIGroup.at(1).Get();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->name(), "loading_1000");
  EXPECT_EQ(window->transform().parent(), &native().transform());
  // Taken from the window itself, since Instance() has nothing to return before the first frame.
  auto* logic = window->GetComponent<LoadingUILogic>();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->Id, 1);
  ASSERT_TRUE(logic->MainWin());
  EXPECT_FALSE(logic->MainWin().get()->visible()) << "hidden until the first frame";

  engine_->RunFrame();
  ASSERT_EQ(LoadingUILogic::Instance(), logic);
  EXPECT_TRUE(logic->MainWin().get()->visible());
  // The prefab is stretched to the width of the stage root, whatever the test's screen size is.
  EXPECT_EQ(logic->MainWin().get()->size().x, uikit::Stage::Of(*engine_).root().size().x);
  EXPECT_EQ(ScreenPage(), 0);
  for (auto path : {std::initializer_list<std::string_view>{"n10", "n32_Ver"},
                    {"n10", "n33_Download"},
                    {"n10", "n6"},
                    {"n10", "n7"}}) {
    EXPECT_EQ(Text(path), "");
  }
  EXPECT_FALSE(At({"n10", "n7"})->visible());
  EXPECT_EQ(Title({"n10", "n10", "n16"}), "Yes");
  EXPECT_EQ(Title({"n10", "n10", "n15"}), "No");
  EXPECT_EQ(Title({"n10", "n10", "n18"}), "OK");
  EXPECT_EQ(Text({"n10", "n10", "n13"}), "Tips");
  EXPECT_EQ(Get<uikit::UiProgressBar>({"n10", "n9"})->value(), 0);
  EXPECT_FALSE(logic->IsShowSpeed);
  EXPECT_EQ(logic->allLen, -1);
  EXPECT_EQ(logic->state, 0);
}

// Opens the form by hand because OpenScreen would set the dictionary name. A key that is not found
// comes out as "<NoKey>" plus the key, so a missing dictionary shows on screen instead of leaving
// blank buttons.
TEST_F(LoadingTest, WithoutItsDictionaryTheButtonsShowTheMissingKeys) {
  native().OpenUIForm(testing::kLoadingScreen);
  engine_->RunFrame();
  EXPECT_EQ(Title({"n10", "n10", "n16"}), "<NoKey>yes");
  EXPECT_EQ(Text({"n10", "n10", "n13"}), "<NoKey>tips");
}

// One row of the progress table: the setting and the four SetProgress arguments, then the expected
// status text and the visibility of the bar and of node n7.
struct ProgressCase {
  const char* name;
  std::optional<bool> show_progress;  // none: the setting is absent
  const char* title;
  std::int64_t value;
  std::int64_t max;
  bool isnumber;
  const char* text;
  // True only in the rows where the setting is on; an absent setting counts as off.
  bool bar_visible;
  // Node n7 is hidden just when the counts are written into the text, which takes a max of at
  // least two and the setting off.
  bool extra_visible;
};

class LoadingProgressTest : public LoadingTest,
                            public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LoadingProgressTest, TheCountsGoIntoTheTextOrTheBarShowsThem) {
  const ProgressCase& c = GetParam();
  LoadingUILogic& screen = OpenScreen();
  // Written after the first frame, so SetProgress has to use the setting's current value and not
  // one read while the screen opened.
  SetShowProgress(c.show_progress);
  screen.SetProgress(c.title, c.value, c.max, c.isnumber);
  EXPECT_EQ(StatusText(), c.text);
  auto bar = Get<uikit::UiProgressBar>({"n10", "n9"});
  EXPECT_EQ(bar->visible(), c.bar_visible);
  // Value and max reach the bar even in the rows where it is hidden.
  EXPECT_EQ(bar->value(), static_cast<double>(c.value));
  EXPECT_EQ(bar->max(), static_cast<double>(c.max));
  EXPECT_EQ(At({"n10", "n7"})->visible(), c.extra_visible);
}

// With the setting off, 1536 bytes of 3 * 1024 * 1024 read "(1KB/3.0MB)": 1536 / 1024 is 1.5, cut
// to whole kilobytes, while megabytes keep one decimal. With isnumber the same place holds the
// plain counts, "(3/10)". A max of 1 adds no counts in either setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingProgressTest,
    ::testing::Values(ProgressCase{"MaxBelowTwoOff", false, "Initializing", 0, 1, false,
                                   "Initializing", false, true},
                      ProgressCase{"MaxBelowTwoOn", true, "Initializing", 0, 1, false,
                                   "Initializing", true, true},
                      ProgressCase{"BytesOff", false, "Downloading", 1536, 3 * 1024 * 1024, false,
                                   "Downloading(1KB/3.0MB)", false, false},
                      ProgressCase{"BytesWithoutSetting", std::nullopt, "", 1536, 3 * 1024 * 1024,
                                   false, "(1KB/3.0MB)", false, false},
                      ProgressCase{"NumbersOff", false, "Files", 3, 10, true, "Files(3/10)", false,
                                   false},
                      ProgressCase{"NumbersOn", true, "Files", 3, 10, true, "Files", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, SetVerWritesTheVersionLabel) {
  OpenScreen().SetVer("ver.1.0.0_3");
  EXPECT_EQ(Text({"n10", "n32_Ver"}), "ver.1.0.0_3");
}

// A label of nullopt means that SpeedLabel asks for no change, which differs from an empty string
// that would clear the text.
struct SpeedCase {
  const char* speedtxt;
  float bytes_per_second;
  std::optional<std::string> label;
};

// SpeedLabel is static and works on its arguments alone, so this test needs neither the fixture
// nor an engine.
TEST(LoadingSpeedLabelTest, TheSpeedInKilobytesFollowsTheTextOrTheLabelStays) {
  // The speed is divided by 1024 and printed with up to seven significant digits: 1000 gives
  // 0.9765625, and 1234567 gives 1205.632. With a text present, 2048 is appended as " (2KB)", and
  // a speed of zero leaves the text alone.
  const SpeedCase cases[] = {
      {"", 0, std::nullopt},         {"", 1536, "1.5KB"},
      {"", 1000, "0.9765625KB"},     {"", 1234567, "1205.632KB"},
      {"3KB/1.0MB", 0, "3KB/1.0MB"}, {"3KB/1.0MB", 2048, "3KB/1.0MB (2KB)"},
  };
  for (const SpeedCase& c : cases) {
    EXPECT_EQ(LoadingUILogic::SpeedLabel(c.speedtxt, c.bytes_per_second), c.label)
        << c.speedtxt << " at " << c.bytes_per_second;
  }
}

TEST_F(LoadingTest, TheSpeedLabelIsClearedWhileOffAndKeptWithoutSpeedOrText) {
  LoadingUILogic& screen = OpenScreen();
  auto label = Get<uikit::UiTextField>({"n10", "n33_Download"});
  // Both the field and the label get stale content, so the next frame has to clear each of them.
  screen.speedtxt = "left over";
  label->set_text("12KB");
  engine_->RunFrame();
  EXPECT_EQ(screen.speedtxt, "") << "switched off, the text is cleared";
  EXPECT_EQ(label->text(), "");
  screen.IsShowSpeed = true;
  // Filled again because the frame before emptied it; otherwise "kept" could not be told from
  // "cleared".
  label->set_text("12KB");
  engine_->RunFrame();
  EXPECT_EQ(label->text(), "12KB") << "no speed and no text: the label keeps its last text";
  screen.speedtxt = "1KB/3.0MB";
  engine_->RunFrame();
  EXPECT_EQ(label->text(), "1KB/3.0MB");
}

TEST_F(LoadingTest, WhileBytesArriveTheLabelShowsTheSpeedAfterTheText) {
  testing::TempDir served;
  // 256 * 1024 bytes, which is the 256KB named in speedtxt below.
  engine::WriteFileAtomic(served.path() / "pack.bin", std::string(256 * 1024, 'x'));
  tools::DevContentServer server(served.path());
  framework::DownloadComponent& download = *ClientApp::Component<framework::DownloadComponent>();
  download.m_SpeedWindowSeconds = 3600;  // the bytes stay within the window for the test
  LoadingUILogic& screen = OpenScreen();
  screen.IsShowSpeed = true;
  screen.speedtxt = "256KB/256KB";
  download.AddDownload((dir_.path() / "pack.bin").string(), server.BaseUrl() + "/pack.bin");
  const auto label = Get<uikit::UiTextField>({"n10", "n33_Download"});
  // Frames before the first bytes arrive may show the bare text, and the label starts out empty,
  // so the wait ends only when something else appears.
  ASSERT_TRUE(RunUntil([&] { return label->text() != "256KB/256KB" && !label->text().empty(); }))
      << label->text();
  const std::string text = label->text();
  // rfind with position 0 is a prefix test. Only the prefix and the unit are compared, because the
  // number between them depends on how fast the transfer ran.
  EXPECT_EQ(text.rfind("256KB/256KB (", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "KB)") << text;
}

TEST_F(LoadingTest, ASecondOKBoxReplacesTheTextAndTheHandler) {
  LoadingUILogic& screen = OpenScreen();
  std::vector<std::string> calls;
  screen.OKBox("first", [&] { calls.push_back("first"); });
  // Reads the page at the time of the call, so "page 0" in the result proves that the box was
  // hidden before the handler ran.
  screen.OKBox("second",
               [&] { calls.push_back("second at page " + std::to_string(ScreenPage())); });
  EXPECT_EQ(BoxText(), "second");
  EXPECT_EQ(ScreenPage(), 1);
  // The box has a controller of its own: page 1 is the layout with the OK button, page 0 the one
  // with Yes and No.
  EXPECT_EQ(BoxPage(), 1);
  ClickOk();
  EXPECT_EQ(calls, std::vector<std::string>{"second at page 0"})
      << "only the second callback runs, after the box is hidden";
  EXPECT_EQ(ScreenPage(), 0);
}

TEST_F(LoadingTest, YesAndNoHideTheBoxAndAnswer) {
  LoadingUILogic& screen = OpenScreen();
  std::vector<std::string> answers;
  // Notes the answer together with the screen page at that moment; "@0" means the box was already
  // gone when the callback ran.
  const auto record = [&](bool yes) {
    answers.push_back(std::string(yes ? "yes" : "no") + "@" + std::to_string(ScreenPage()));
  };
  screen.YesNOBox("tips", record);
  EXPECT_EQ(BoxText(), "Tips") << "a title that is a dictionary key is localized";
  EXPECT_EQ(ScreenPage(), 1);
  EXPECT_EQ(BoxPage(), 0);
  ClickYes();
  screen.YesNOBox("Download 3MB?", record);
  EXPECT_EQ(BoxText(), "Download 3MB?");
  ClickNo();
  EXPECT_EQ(answers, (std::vector<std::string>{"yes@0", "no@0"}));
  // A null callback is allowed for both kinds of box: the click still hides the box and calls
  // nothing.
  screen.YesNOBox("no callback", nullptr);
  ClickYes();
  EXPECT_EQ(ScreenPage(), 0);
  screen.OKBox("no callback", nullptr);
  ClickOk();
  EXPECT_EQ(ScreenPage(), 0);
}

TEST_F(LoadingTest, ClosingAnUnknownIdDoesNothingAndABadTemplateOpensNothing) {
  OpenScreen();
  native().CloseUIForm(42);
  EXPECT_EQ(native().UIGroup.size(), 1u);
  EXPECT_EQ(native().OpenUIForm("UI/Prefabs/none"), -1);
  EXPECT_TRUE(Logged("UINativeComponent.OpenUIForm: cannot open 'UI/Prefabs/none'"));
  EXPECT_EQ(native().OpenUIForm("../outside"), -1);
  // Neither failed open used up an id, so the counter still stands at the one window opened.
  EXPECT_EQ(native().m_ID, 1);
  native().CloseUIForm(id());
  engine_->RunFrame();
  EXPECT_EQ(LoadingUILogic::Instance(), nullptr) << "reads as absent once destroyed";
  EXPECT_TRUE(native().UIGroup.empty());
}

TEST_F(LoadingTest, DestroyingTheComponentClosesTheLastWindow) {
  // Kept from before the destruction. The handle turns false once its object is disposed, so it
  // can be tested afterwards without touching the dead window.
  const uikit::UiHandle<uikit::UiObject> main = OpenScreen().MainWin();
  ASSERT_TRUE(main);
  // No CloseUIForm is called here; destroying the object that carries the component must take the
  // window along.
  engine_->Destroy(native().scene_object());
  engine_->RunFrame();
  EXPECT_EQ(LoadingUILogic::Instance(), nullptr);
  EXPECT_FALSE(main) << "Main is disposed";
}

}  // namespace
}  // namespace hearth

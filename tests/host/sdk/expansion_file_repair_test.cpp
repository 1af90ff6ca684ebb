// The expansion-file check inside the handshake, with the demo's loading screen and a dev content
// server on loopback: a present file goes on to the SDK's initialisation, an unrepairable one
// shows its message and quits on OK, a missing one is offered for repair, downloaded with
// progress and followed by the restart request; the native side's own download and unzip
// answers; and what happens without a loading screen or with a malformed answer.
#include "host/sdk/expansion_file_repair.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/core/setting_component.h"
#include "framework/localization/localization_component.h"
#include "framework/resource/builtin_resources.h"
#include "hearth-serve/dev_content_server.h"
#include "host/ui/loading_ui_logic.h"
#include "host/ui/ui_native_component.h"
#include "sdk_test.h"
#include "support/loading_screen_probe.h"
#include "uikit/ui_event.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_text_field.h"

namespace hearth {
namespace {

using engine::LogType;
using testing::SdkSetup;
using testing::SdkTest;

// Boots the SDK host per test against a scripted native side, with a loopback server standing by
// for downloads. A test calls BootWithCheckAnswer first, then Handshake, then runs frames, because
// the answers and the message box are looked at only after frames have passed.
class ExpansionFileTest : public SdkTest, protected testing::LoadingScreenProbe {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    server_ = std::make_unique<tools::DevContentServer>(content_.path());
  }

  // Boots with the expansion-file check answering `answer` and opens the loading screen.
  void BootWithCheckAnswer(const std::string& answer, bool screen = true) {
    // The answer is pasted unescaped into the JSON script, so it must hold no quote or backslash.
    // Commas are fine and separate its fields: "false,disk full" carries a verdict and a detail.
    BootSdk({.obb = true,
             .script = R"({"frames": 0, "methods": {
                 "HasObbFile": [{"method": "{0}", "text": ")" +
                       answer + R"("}],
                 "gameSDKInit": [{"method": "{1}", "text": "success"}],
                 "getSdkData": [{"method": "{0}", "text": "ret,diskspace,4096"}]}})"});
    framework::LocalizationComponent& localization =
        *ClientApp::Component<framework::LocalizationComponent>();
    // Fixed texts let the tests compare whole messages; {0} takes the detail, so "false,disk full"
    // reads "Cannot repair: disk full".
    localization.AddRawString("repairfailed", "Cannot repair: {0}");
    localization.AddRawString("repairres", "Repair the game files?");
    if (screen) OpenLoadingScreen();
  }
  void OpenLoadingScreen() {
    // The folder has to be set before the form is opened, as the form comes from the demo's
    // resources.
    framework::BuiltinResources::Of(*engine_).SetFolder(std::filesystem::path(HEARTH_SOURCE_DIR) /
                                                        "demo" / "Resources");
    ClientApp::Component<UINativeComponent>()->OpenUIForm("UI/Prefabs/loading_1000");
    engine_->RunFrame();
    ASSERT_NE(LoadingUILogic::Instance(), nullptr);
  }
  void Handshake() {
    // Counting both outcomes, instead of keeping a flag, also exposes a repeated callback; a sum
    // of zero means the handshake is still pending.
    sdk().Initialized([this] { ++succeeded_; }, [this] { ++failed_; });
  }

  std::string Url(const std::string& name) const { return server_->BaseUrl() + "/" + name; }
  std::string Publish(const std::string& name, std::size_t size) {
    std::string bytes(size, '\0');
    // A period of 23 shares no factor with power-of-two block sizes, so a block written at the
    // wrong place breaks the comparison: byte 0 is 'a', byte 1024 is 'm' (1024 % 23 = 12).
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    engine::WriteFileAtomic(content_.path() / name, bytes);
    return bytes;
  }

  // Runs one more frame and tells whether the application quit.
  bool QuitsNow() {
    RunFrames(1);
    return engine_->application().quit_requested();
  }

  // Booting again does not reset these counters; a test that boots in a loop clears them itself.
  int succeeded_ = 0;
  int failed_ = 0;
  // Declared before the server, so it is destroyed after it and the folder outlives its user.
  testing::TempDir content_;
  std::unique_ptr<tools::DevContentServer> server_;
};

TEST_F(ExpansionFileTest, APresentFileGoesOnToTheSdksInitialisation) {
  BootWithCheckAnswer("true");
  Handshake();
  ASSERT_TRUE(RunUntil([&] { return succeeded_ > 0; }));
  // The exact list also fixes the order: the file check comes before the initialisation, and the
  // SDK data is asked for last.
  EXPECT_EQ(NativeCalls(), (std::vector<std::string>{"HasObbFile", "gameSDKInit", "getSdkData"}));
  EXPECT_EQ(native().calls()[0].args, (std::vector<std::string>{"SDK_HasObbFile"}));
  EXPECT_EQ(SDKComponent::DiskSpace(), "4096");
  EXPECT_EQ(failed_, 0);
}

TEST_F(ExpansionFileTest, AnUnrepairableFileShowsItsDetailAndOkQuits) {
  BootWithCheckAnswer("false,disk full");
  Handshake();
  RunFrames(2);
  EXPECT_EQ(BoxText(), "Cannot repair: disk full");
  EXPECT_EQ(Page({"n10"}), 1);
  EXPECT_EQ(Page({"n10", "n10"}), 1) << "the OK page";
  // Checked before the click so that the quit seen afterwards can only come from OK.
  EXPECT_FALSE(QuitsNow());
  ClickOk();
  EXPECT_TRUE(QuitsNow());
  EXPECT_EQ(NativeCalls(), (std::vector<std::string>{"HasObbFile"}));
  EXPECT_EQ(succeeded_ + failed_, 0);
}

TEST_F(ExpansionFileTest, DecliningTheRepairQuits) {
  // The fields are the download URL, the folder and the file name. Nothing is published under this
  // URL, since declining must not fetch it.
  BootWithCheckAnswer(Url("main.obb") + ",folder/,main.obb");
  Handshake();
  RunFrames(2);
  EXPECT_EQ(BoxText(), "Repair the game files?");
  EXPECT_EQ(Page({"n10", "n10"}), 0) << "the Yes/No page";
  ClickNo();
  EXPECT_TRUE(QuitsNow());
  EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(ExpansionFileTest, ARepairDownloadsTheFileWithProgressAndAsksForTheRestart) {
  const std::string bytes = Publish("main.obb", 200 * 1024);
  BootWithCheckAnswer(Url("main.obb") + ",folder/,main.obb");
  // With the setting off, the status text itself carries the amounts, which the check on
  // "Repairing(200KB/200KB)" relies on.
  ClientApp::Component<framework::SettingComponent>()->SetBool(LoadingUILogic::kShowProgressKey,
                                                               false);
  Handshake();
  RunFrames(2);
  ClickYes();
  LoadingUILogic& screen = *LoadingUILogic::Instance();
  EXPECT_TRUE(screen.IsShowSpeed);
  // The restart request is the last step of a repair, so once it is seen the file and the final
  // texts can be checked without further waiting.
  ASSERT_TRUE(RunUntil([&] {
    const auto calls = NativeCalls();
    return std::find(calls.begin(), calls.end(), "gameSDKRestartApp") != calls.end();
  }));
  EXPECT_EQ(engine::ReadFileText(dir_.path() / "persistent" / "folder" / "main.obb"), bytes);
  EXPECT_EQ(StatusText(), "Repairing(200KB/200KB)");
  EXPECT_EQ(screen.speedtxt, "200KB/200KB");
  EXPECT_EQ(NativeCalls(), (std::vector<std::string>{"HasObbFile", "gameSDKRestartApp"}));
  RunFrames(3);
  EXPECT_EQ(succeeded_ + failed_, 0) << "the host waits for the restart";
  EXPECT_FALSE(engine_->application().quit_requested());
}

TEST_F(ExpansionFileTest, AFailedRepairLeavesTheScreenAndAsksForNoRestart) {
  // The server is running but has no such file, so the download itself fails, not the connection.
  BootWithCheckAnswer(Url("missing.obb") + ",folder/,main.obb");
  Handshake();
  RunFrames(2);
  ClickYes();
  ASSERT_TRUE(RunUntil([&] { return Logged("the expansion file was not repaired"); }));
  RunFrames(3);
  EXPECT_EQ(NativeCalls(), (std::vector<std::string>{"HasObbFile"}));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "persistent" / "folder" / "main.obb"));
  EXPECT_EQ(succeeded_ + failed_, 0);
}

TEST_F(ExpansionFileTest, WithoutALoadingScreenOrWithAMalformedAnswerTheHandshakeFails) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://x/main.obb,folder/,main.obb", "there is no loading screen to ask on"},
      {"false,disk full", "there is no loading screen to ask on"},
  };
  for (const auto& [answer, line] : cases) {
    BootWithCheckAnswer(answer, false);
    // Without this reset the count left by the previous case would end the wait at once, before
    // this handshake had failed.
    failed_ = 0;
    Handshake();
    ASSERT_TRUE(RunUntil([&] { return failed_ > 0; })) << answer;
    EXPECT_TRUE(Logged(line)) << answer;
  }
  // These boots do open the screen, leaving the answer as the only cause of failure: no save path,
  // nothing at all, or a save path behind an empty URL.
  for (const char* answer : {"http://x/main.obb", "", ",folder/,main.obb"}) {
    BootWithCheckAnswer(answer);
    failed_ = 0;
    Handshake();
    ASSERT_TRUE(RunUntil([&] { return failed_ > 0; })) << answer;
    EXPECT_TRUE(Logged("the answer has no download URL and save path")) << answer;
  }
}

TEST_F(ExpansionFileTest, TheNativeSidesDownloadAnswerContinuesOrFailsTheHandshake) {
  BootWithCheckAnswer("true");
  Handshake();
  RunFrames(3);
  ASSERT_EQ(succeeded_, 1);
  Answer("DownLoadObbCallBack", "success");
  EXPECT_TRUE(LoggedExactly("解压完成回调：success", LogType::Warning));
  // The finished handshake ended with getSdkData, so gameSDKInit as the latest call shows that
  // "success" started the initialisation again.
  EXPECT_EQ(NativeCalls().back(), "gameSDKInit");
  Answer("DownLoadObbCallBack", "broken");
  EXPECT_TRUE(LoggedExactly("下载obb失败，重新需要下载", LogType::Log));
  // The failure callback given to Handshake still runs after an earlier success, and the empty
  // answer below raises the count once more.
  EXPECT_EQ(failed_, 1);
  Answer("DownLoadObbCallBack", "");
  EXPECT_TRUE(LoggedExactly("DownLoadObbCallBack Error!!", LogType::Error));
  EXPECT_EQ(failed_, 2);
  Answer("UnZipObbCallBack", "anything");
  EXPECT_TRUE(LoggedExactly("UnZipObbCallBack ok!!", LogType::Error));
}

TEST_F(ExpansionFileTest, UnzipProgressIsShownOutOfOneHundred) {
  BootWithCheckAnswer("true");
  ClientApp::Component<framework::SettingComponent>()->SetBool(LoadingUILogic::kShowProgressKey,
                                                               true);
  // Sent without a handshake: the progress answer needs only the open screen.
  Answer("SetUnZipProgress", "40");
  EXPECT_EQ(StatusText(), "Unzip resources, please wait");
  auto bar = std::dynamic_pointer_cast<uikit::UiProgressBar>(At({"n10", "n9"}));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 40);
  EXPECT_EQ(bar->max(), 100);
  ClientApp::Component<framework::SettingComponent>()->SetBool(LoadingUILogic::kShowProgressKey,
                                                               false);
  Answer("SetUnZipProgress", "75");
  // With the setting off, the percentage goes through the same size text as a download, so 75 of
  // 100 appears as bytes.
  EXPECT_EQ(StatusText(), "Unzip resources, please wait(75B/100B)");
  Answer("SetUnZipProgress", "most");
  EXPECT_TRUE(LoggedExactly("SetUnZipProgress: not a whole-number percentage", LogType::Error));
  // A rejected value leaves the last shown progress in place.
  EXPECT_EQ(StatusText(), "Unzip resources, please wait(75B/100B)");
}

}  // namespace
}  // namespace hearth

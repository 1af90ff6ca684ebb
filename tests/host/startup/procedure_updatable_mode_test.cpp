// The updatable mode end to end against the dev content server: a start from empty with the
// download question, a second start that finds everything current, application updates (forced
// and optional), a version file that is missing, not JSON or of the wrong types, a version list
// that cannot be had, a resource that fails after its retries, and a declined download. Every
// failure box is read back from the loading screen and answered by clicking it.
#include "host/startup/procedure_updatable_mode.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/core/event_component.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/resource_update_events.h"
#include "host/startup/pre_load_component.h"
#include "host/startup/resource_version_info.h"
#include "startup_test.h"

namespace hearth {
namespace {

using engine::NetworkReachability;
using engine::RuntimePlatform;
using testing::RunSetup;

class UpdatableModeTest : public testing::StartupTest {
 protected:
  // Android with the simulated SDK, so every report to the SDK can be read back.
  static RunSetup OnAndroid() {
    RunSetup setup;
    setup.platform = RuntimePlatform::Android;
    setup.sdk = true;
    return setup;
  }
  ProcedureUpdatableMode& Updatable() { return ProcedureOf<ProcedureUpdatableMode>(); }
  // Runs on to the Lua procedure; false when a box was shown on the way (or it never came).
  bool ReachesLuaWithoutABox() {
    // The flag latches: the condition runs again and again, and a box seen once counts even if it
    // is gone by the time Lua is reached.
    bool asked = false;
    const bool reached = RunUntil(
        [&] {
          asked = asked || BoxShown();
          return Procedure() == "ProcedureLua";
        },
        "ProcedureLua");
    return reached && !asked;
  }
  // The address for application version 1.4.2 in a debug build on a platform that uses the "and"
  // files. Android and the default RunSetup both ask for this one.
  std::string VersionUrl() const {
    return server_->BaseUrl() + "/GameResourceVersion_and_1_4_2_debug.cfg";
  }
  // Starts and runs to the first box.
  void StartToBox(const RunSetup& setup) {
    Start(setup);
    // A failing ASSERT_TRUE leaves only this helper, so the calling test still runs its remaining
    // lines after a start that showed no box.
    ASSERT_TRUE(RunUntilBox());
  }
  // Answers the box with OK and lets the frame end.
  void ClickOkAndRun() {
    ClickOk();
    RunFrames(2);
  }
  std::vector<std::string> Gets(const std::string& fragment) const {
    std::vector<std::string> paths;
    for (const auto& r : server_->Requests()) {
      if (r.method == "GET" && r.path.find(fragment) != std::string::npos) paths.push_back(r.path);
    }
    return paths;
  }
};

TEST_F(UpdatableModeTest, AStartFromEmptyAsksThenDownloadsWithProgressAndReachesTheMainScript) {
  Build();
  StartToBox(OnAndroid());
  EXPECT_EQ(Procedure(), "ProcedureUpdatableMode");
  ProcedureUpdatableMode& p = Updatable();
  // The size of the missing content is known before the question is put: MaxLength holds the total
  // that the box quotes, while CurLenght stays 0 until packs arrive after the yes.
  ASSERT_GT(p.MaxLength, 300 * 1024);
  EXPECT_EQ(p.CurLenght, 0);
  EXPECT_EQ(BoxKind(), "YesNo");
  EXPECT_EQ(BoxText(), "Download " + ProcedureUpdatableMode::SizeText(p.MaxLength) + "?");
  // The label is built from parts: 1.4.2 in a debug build gives 1_4_2_debug, and the resource
  // version 1 from the version file is added as _1.
  EXPECT_EQ(VersionLabel(), "ver.1_4_2_debug_1");
  EXPECT_EQ(ClientApp::Version, "1_4_2_debug_1");
  ASSERT_NE(ResourceVersionInfo::Current, nullptr);
  EXPECT_EQ(ResourceVersionInfo::Current, p.versionInfo);
  EXPECT_EQ(p.versionInfo->InternalResourceVersion, 1);
  EXPECT_EQ(p.versionInfo->UpdateUrl, server_->BaseUrl());
  EXPECT_TRUE(Logged("请求下载列表: " + VersionUrl()));
  EXPECT_TRUE(Logged("json: {"));

  ClickYes();
  ASSERT_TRUE(RunUntilProcedure("ProcedureLua"));
  EXPECT_EQ(p.CurLenght, p.MaxLength);
  EXPECT_EQ(p.TotalLengthStr, MathUtillty::GetBytesTypeStr(p.MaxLength));
  EXPECT_TRUE(p.IsDone);
  EXPECT_EQ(Eval<int>("return MainRuns"), 1);
  EXPECT_EQ(Eval<std::string>("return LoginName"), "login");

  const std::string prefix = server_->BaseUrl();
  // Each step reports a begin and then its outcome, together with the address it used: the version
  // file's own for gameSDKResReq, the UpdateUrl for gameSDKUpdateAsset.
  EXPECT_EQ(SdkCallsOf("gameSDKResReq"),
            (std::vector<std::string>{"begin," + VersionUrl(), "success," + VersionUrl()}));
  EXPECT_EQ(SdkCallsOf("gameSDKUpdateAsset"),
            (std::vector<std::string>{"begin," + prefix, "success," + prefix}));
  // pack_event belongs to the question and packyes_event to the yes; a declined download sends
  // packno_event instead.
  EXPECT_EQ(SdkCallsOf("gameSDKPackEvent"), std::vector<std::string>{"pack_event"});
  EXPECT_EQ(SdkCallsOf("gameSDKPackyesEvent"), std::vector<std::string>{"packyes_event"});
  EXPECT_TRUE(SdkCallsOf("gameSDKPacknoEvent").empty());
  // Neither handler stays behind to write onto later screens.
  framework::EventComponent& bus = *ClientApp::Component<framework::EventComponent>();
  EXPECT_EQ(bus.Count(framework::ResourceUpdateSuccessEventArgs::EventId()), 0u);
  EXPECT_EQ(bus.Count(framework::ResourceUpdateFailureEventArgs::EventId()), 0u);
}

TEST_F(UpdatableModeTest, TheDownloadShowsItsBytesAndSpeedTextWhileItRuns) {
  Build();
  StartToBox(RunSetup{});
  ClickYes();
  ProcedureUpdatableMode& p = Updatable();
  ASSERT_TRUE(RunUntil([&] { return p.CurLenght > 0; }, "the first pack"));
  // On a busy machine the whole update may land between two frames; the text is gone then.
  if (!p.IsDone) {
    EXPECT_EQ(LoadingUILogic::Instance()->speedtxt,
              MathUtillty::GetBytesTypeStr(p.CurLenght) + "/" + p.TotalLengthStr);
    EXPECT_TRUE(LoadingUILogic::Instance()->IsShowSpeed);
  }
  ASSERT_TRUE(RunUntil([&] { return p.IsDone; }, "the update's end"));
  EXPECT_FALSE(LoadingUILogic::Instance()->IsShowSpeed);
  EXPECT_EQ(StatusText(), "Updating");  // with "showprogress" on, the bar carries the counts
}

TEST_F(UpdatableModeTest, ASecondStartFindsEverythingCurrentAndAsksNothing) {
  Build();
  StartToBox(RunSetup{});
  ClickYes();
  ASSERT_TRUE(RunUntilProcedure("ProcedureLua"));

  // The first start's requests are dropped so that Gets below sees only those of the second. What
  // the first start installed stays on the device, which is why MaxLength is then 0.
  server_->ClearRequests();
  Start(RunSetup{});
  EXPECT_TRUE(ReachesLuaWithoutABox());
  EXPECT_EQ(Updatable().MaxLength, 0);
  EXPECT_EQ(Gets("/"), std::vector<std::string>{"/GameResourceVersion_and_1_4_2_debug.cfg"})
      << "only the version file: neither the list nor a pack comes again";
  EXPECT_EQ(Eval<int>("return MainRuns"), 1);
}

// A pack damaged on the device after its download (same length, other bytes) is found by its
// hash at the next start, named in the log and fetched again on that start, which then reaches
// the main script: the player is not stuck on a preload failure run after run.
TEST_F(UpdatableModeTest, APackDamagedOnTheDeviceIsFetchedAgainOnTheNextStart) {
  Build();
  StartToBox(RunSetup{});
  ClickYes();
  ASSERT_TRUE(RunUntilProcedure("ProcedureLua"));
  std::filesystem::path damaged;
  // The scan looks for the installed pack whose name starts with "Lua."; if there is none, the
  // path stays empty and the assertion below ends the test before a file is opened.
  for (const auto& entry :
       std::filesystem::directory_iterator(dir_.path() / "persistent" / "packs")) {
    if (entry.path().filename().string().starts_with("Lua.")) damaged = entry.path();
  }
  ASSERT_FALSE(damaged.empty());
  {
    // Opening with in and out together keeps the contents, where out alone would truncate the
    // file. Seven bytes are overwritten from the middle on, so in a 1000-byte pack the bytes at
    // offsets 500 to 506 change and the length stays. The block closes the stream, and so flushes
    // it, before the next start reads the pack.
    std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(damaged) / 2));
    f.write("damaged", 7);
  }

  server_->ClearRequests();
  Start(RunSetup{});
  ASSERT_TRUE(RunUntil(
      [&] {
        // The wait clicks yes whenever a box is up, because the repeated fetch may ask first; what
        // matters is that Lua is reached.
        if (BoxShown()) ClickYes();
        return Procedure() == "ProcedureLua";
      },
      "ProcedureLua"));
  EXPECT_TRUE(Logged("installed pack " + damaged.string() + " is damaged")) << LogText();
  EXPECT_EQ(Gets("/packs/").size(), 1u);
  EXPECT_EQ(Eval<int>("return MainRuns"), 1);
}

TEST_F(UpdatableModeTest, AnEmptyDownloadQuestionStartsTheDownloadWithoutAsking) {
  Build();
  RunSetup setup = OnAndroid();
  dictionary_["downloadres"] = "";
  Start(setup);
  EXPECT_TRUE(ReachesLuaWithoutABox());
  // These reports belong to the question, not to the download: with no question put, neither goes
  // out, although the update runs through to Lua.
  EXPECT_TRUE(SdkCallsOf("gameSDKPackEvent").empty());
  EXPECT_TRUE(SdkCallsOf("gameSDKPackyesEvent").empty());
}

TEST_F(UpdatableModeTest, OnMobileDataTheQuestionSaysSo) {
  Build();
  Start(RunSetup{});
  // The connection is changed after Start but before the frames that lead to the question, early
  // enough for its text to follow it.
  engine_->application().set_internetReachability(
      NetworkReachability::ReachableViaCarrierDataNetwork);
  ASSERT_TRUE(RunUntilBox());
  EXPECT_EQ(BoxText(),
            "No Wi-Fi, download " + ProcedureUpdatableMode::SizeText(Updatable().MaxLength) + "?");
}

TEST_F(UpdatableModeTest, DecliningTheDownloadReportsItAndQuits) {
  Build();
  StartToBox(OnAndroid());
  ClickNo();
  RunFrames(2);
  EXPECT_TRUE(Quit());
  // Declining is the player's choice and no failure, so the exit code is 0 and not
  // kStartupFailedExitCode.
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(SdkCallsOf("gameSDKPacknoEvent"), std::vector<std::string>{"packno_event"});
  EXPECT_TRUE(Gets("/packs/").empty());
}

// The answer is the button the test clicks, and opens tells whether the address is then opened and
// the application quits; otherwise the start goes on to the download question.
struct AppUpdateCase {
  const char* name;
  bool force;
  const char* answer;  // "ok", "yes" or "no"
  const char* box_kind;
  const char* box_text;
  bool opens;
};

class AppUpdateTest : public UpdatableModeTest,
                      public ::testing::WithParamInterface<AppUpdateCase> {};

TEST_P(AppUpdateTest, IsOfferedWithTheChannelInItsAddress) {
  const AppUpdateCase& c = GetParam();
  // These members go into the version file. The {0} is left in for the procedure, which puts the
  // channel in both places.
  Build(std::string(R"("appUpdateUrl": "https://store.invalid/app?ch={0}&again={0}", )") +
        R"("forceUpdateApp": )" + (c.force ? "true" : "false"));
  StartToBox(OnAndroid());
  EXPECT_EQ(BoxKind(), c.box_kind);
  EXPECT_EQ(BoxText(), c.box_text);
  const std::string answer = c.answer;
  if (answer == "ok") ClickOk();
  if (answer == "yes") ClickYes();
  if (answer == "no") ClickNo();
  RunFrames(2);
  const auto& opened = engine_->application().opened_urls();
  if (c.opens) {
    // The simulated SDK's data answer reports the channel "dev".
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.invalid/app?ch=dev&again=dev"});
    EXPECT_TRUE(Quit());
    EXPECT_EQ(ExitCode(), 0);
    // The offer comes before the version list is requested, so taking it quits without having
    // fetched the list.
    EXPECT_TRUE(Gets("versionlist").empty());
  } else {
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Quit());
    // After a declined optional update the start carries on with the installed application, and
    // the next box is the usual download question.
    ASSERT_TRUE(RunUntilBox());
    EXPECT_EQ(BoxText(),
              "Download " + ProcedureUpdatableMode::SizeText(Updatable().MaxLength) + "?");
  }
}

INSTANTIATE_TEST_SUITE_P(Offers, AppUpdateTest,
                         ::testing::Values(AppUpdateCase{"Forced", true, "ok", "OK",
                                                         "Update the app", true},
                                           AppUpdateCase{"OptionalTaken", false, "yes", "YesNo",
                                                         "A new app version, update?", true},
                                           AppUpdateCase{"OptionalDeclined", false, "no", "YesNo",
                                                         "A new app version, update?", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way the version file can fail shows the same box; the log names the real cause.
struct VersionFileFault {
  // How the fault is made: Text leaves the server working and replaces the file's contents, while
  // the others make the request itself fail.
  enum Kind { Text, Missing, ServerError, Slow, Unreachable };
  const char* name;
  Kind kind;
  const char* text;  // for Text: the file's contents
  const char* logged;
};

class VersionFileFaultTest : public UpdatableModeTest,
                             public ::testing::WithParamInterface<VersionFileFault> {};

TEST_P(VersionFileFaultTest, ShowsTheVersionFailureBoxWhoseButtonQuits) {
  using Kind = VersionFileFault::Kind;
  const VersionFileFault& f = GetParam();
  Build();
  RunSetup setup = OnAndroid();
  const std::string url = VersionUrl();
  const std::string path = url.substr(server_->BaseUrl().size());
  switch (f.kind) {
    case Kind::Text:
      engine::WriteFileAtomic(VersionFile(), f.text);
      break;
    case Kind::Missing:
      std::filesystem::remove(VersionFile());
      break;
    case Kind::ServerError:
      server_->SetOptions(tools::DevContentServer::Options().Status(path, 503));
      break;
    case Kind::Slow:
      // The answer is held back for five seconds, well past the web timeout of 1, so the request
      // gives up first.
      setup.web_timeout = 1;
      server_->SetOptions(tools::DevContentServer::Options().Delay(std::chrono::seconds(5)));
      break;
    case Kind::Unreachable:
      break;
  }
  // The server is stopped only after Start, so the procedure has a real address to ask and cannot
  // connect to it.
  if (f.kind == Kind::Unreachable) {
    Start(setup);
    server_->Stop();
    ASSERT_TRUE(RunUntilBox());
  } else {
    StartToBox(setup);
  }
  EXPECT_EQ(BoxKind(), "OK");
  EXPECT_EQ(BoxText(), "No version");
  EXPECT_TRUE(LoggedError(f.logged)) << LogText();
  // The request is judged apart from the contents: a file that arrives but cannot be used is still
  // reported to the SDK as a success, and its failure shows only in the box and the log.
  const std::string outcome = f.kind == Kind::Text ? "success," : "fail,";
  EXPECT_EQ(SdkCallsOf("gameSDKResReq"), (std::vector<std::string>{"begin," + url, outcome + url}));
  RunFrames(5);
  EXPECT_EQ(Procedure(), "ProcedureUpdatableMode") << "it stays until the button is clicked";
  // A rejected version file leaves no Current behind, not even when it is valid JSON and just one
  // member has the wrong type.
  EXPECT_EQ(ResourceVersionInfo::Current, nullptr);
  ClickOkAndRun();
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ExitCode(), ProcedureBase::kStartupFailedExitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, VersionFileFaultTest,
    ::testing::Values(
        VersionFileFault{"Missing", VersionFileFault::Missing, nullptr, "HTTP 404"},
        VersionFileFault{"ServerError", VersionFileFault::ServerError, nullptr, "HTTP 503"},
        VersionFileFault{"Slow", VersionFileFault::Slow, nullptr, "timed out"},
        VersionFileFault{"Unreachable", VersionFileFault::Unreachable, nullptr, "connect"},
        VersionFileFault{"NotJson", VersionFileFault::Text, "<html>oops</html>", "not valid JSON"},
        VersionFileFault{"WrongType", VersionFileFault::Text,
                         R"({"InternalResourceVersion": "one", "UpdateUrl": "x"})",
                         "member 'InternalResourceVersion' must be a 32-bit integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdatableModeTest, AVersionListThatCannotBeHadShowsItsBoxAfterReportingTheFailure) {
  Build();
  // Only the list files go. The version file stays, so the start gets past that step and fails at
  // the next one.
  for (const auto& entry : std::filesystem::directory_iterator(server_folder())) {
    if (entry.path().filename().string().starts_with("versionlist.")) {
      std::filesystem::remove(entry.path());
    }
  }
  StartToBox(OnAndroid());
  EXPECT_EQ(BoxKind(), "OK");
  EXPECT_EQ(BoxText(), "No resource list");
  EXPECT_TRUE(LoggedError(" 下载downlist失败：")) << LogText();
  const std::string prefix = server_->BaseUrl();
  EXPECT_EQ(SdkCallsOf("gameSDKUpdateAsset"),
            (std::vector<std::string>{"begin," + prefix, "fail," + prefix}));
  ClickOkAndRun();
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ExitCode(), ProcedureBase::kStartupFailedExitCode);
}

TEST_F(UpdatableModeTest, AResourceThatFailsAfterItsRetriesIsNamedAndNeverReachesPreload) {
  const tools::BuildReport report = Build();
  std::string removed;
  for (const std::string& pack : report.written_packs) {
    // The pack's full name is taken from the build report. With the Media pack gone from the
    // server, requests for it fail while the other packs can still be had.
    if (pack.starts_with("Media.")) removed = pack;
  }
  ASSERT_FALSE(removed.empty());
  std::filesystem::remove(server_folder() / framework::ContentLayout::kPacksFolder / removed);
  RunSetup setup;
  setup.retry_count = 2;
  StartToBox(setup);
  ClickYes();
  // The wait is for the text, not just for a box, because the download question was a box as well.
  // The text begins with the name of the failed resource, Media.
  ASSERT_TRUE(RunUntil([&] { return BoxText() == "MediaUpdate resource failed!"; },
                       "the resource failure box"));
  EXPECT_EQ(BoxKind(), "OK");
  EXPECT_EQ(Gets("/packs/Media.").size(), 2u) << "one attempt per retry";
  // The update may still be running when the box appears. Even after it has ended IsDone stays
  // false, and the procedure does not move on to the preload.
  ASSERT_TRUE(
      RunUntil([] { return !ClientApp::Component<framework::ResourceComponent>()->updating(); },
               "the update's end"));
  RunFrames(5);
  EXPECT_EQ(Procedure(), "ProcedureUpdatableMode");
  EXPECT_FALSE(Updatable().IsDone);
  EXPECT_FALSE(LoadingUILogic::Instance()->IsShowSpeed);
  ClickOkAndRun();
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ExitCode(), ProcedureBase::kStartupFailedExitCode);
}

TEST_F(UpdatableModeTest, AnApplicationUpdateThatIsNoWebAddressIsNotOpened) {
  Build(R"("appUpdateUrl": "file:///etc/passwd", "forceUpdateApp": true)");
  StartToBox(RunSetup{});
  // The click still quits, as it does for an address that can be opened; just the opening is left
  // out, and an error is logged in its place.
  ClickOkAndRun();
  EXPECT_TRUE(engine_->application().opened_urls().empty());
  EXPECT_TRUE(LoggedError("not a web address, not opened: file:///etc/passwd")) << LogText();
  EXPECT_TRUE(Quit());
}

// The pure steps ----------------------------------------------------------------------------

struct AddressCase {
  RuntimePlatform platform;
  const char* version;
  bool debug;
  const char* url;
};

// P is the address prefix. Windows, Linux and Android share the "and" files, iOS and macOS the
// "ios" files, and WebGL gets an empty address. Dots turn into underscores: 1.4 becomes 1_4, and
// 2.0 in a debug build becomes 2_0_debug.
TEST(UpdatableModeAddressTest, TheVersionFileAddressFollowsThePlatformAndTheBuild) {
  const AddressCase cases[] = {
      {RuntimePlatform::Android, "1.4.2", false, "P/GameResourceVersion_and_1_4_2.cfg"},
      {RuntimePlatform::WindowsPlayer, "1.4.2", true, "P/GameResourceVersion_and_1_4_2_debug.cfg"},
      {RuntimePlatform::WindowsEditor, "1.4", false, "P/GameResourceVersion_and_1_4.cfg"},
      {RuntimePlatform::LinuxPlayer, "1.4.2", true, "P/GameResourceVersion_and_1_4_2_debug.cfg"},
      {RuntimePlatform::IPhonePlayer, "2.0", true, "P/GameResourceVersion_ios_2_0_debug.cfg"},
      {RuntimePlatform::OSXEditor, "2.0", false, "P/GameResourceVersion_ios_2_0.cfg"},
      {RuntimePlatform::OSXPlayer, "2.0", false, "P/GameResourceVersion_ios_2_0.cfg"},
      {RuntimePlatform::WebGLPlayer, "2.0", false, ""},
      {RuntimePlatform::LinuxEditor, "2.0", false, "P/GameResourceVersion_and_2_0.cfg"},
  };
  for (const AddressCase& c : cases) {
    const std::string ver = ProcedureUpdatableMode::VersionText(c.version, c.debug);
    EXPECT_EQ(ProcedureUpdatableMode::VersionFileUrl("P", c.platform, ver), c.url)
        << engine::PlatformName(c.platform);
  }
}

TEST(UpdatableModeAddressTest, TheAppUpdateAddressTakesTheChannelForEveryPlaceholder) {
  EXPECT_EQ(ProcedureUpdatableMode::AppUpdateAddress("https://s/{0}/x?c={0}", "gp"),
            "https://s/gp/x?c=gp");
  EXPECT_EQ(ProcedureUpdatableMode::AppUpdateAddress("https://s/app", "gp"), "https://s/app");
  EXPECT_EQ(ProcedureUpdatableMode::AppUpdateAddress("https://s/{0}", "{0}"), "https://s/{0}")
      << "a channel holding the placeholder is not replaced again";
}

// A size has to exceed a limit to move to the next unit: 1024 is still 1024B, while 1025 is shown
// in KB. The division drops the remainder, so 1025 / 1024 gives 1KB, and 1024 * 1024 + 1024 bytes
// give 1MB.
TEST(UpdatableModeSizeTest, TheSizeTextUsesWholeUnitsAboveEachLimit) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0B"},
      {1024, "1024B"},
      {1025, "1KB"},
      {1024 * 1024, "1024KB"},
      {1024 * 1024 + 1024, "1MB"},
      {3 * 1024 * 1024, "3MB"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(ProcedureUpdatableMode::SizeText(bytes), text) << bytes;
  }
}

// The free space is the SDK's text and counts MiB, while total counts bytes.
struct QuestionCase {
  const char* disk_space;
  std::int64_t total;
  NetworkReachability reachability;
  const char* key;
};

// Space comes first: 100 MiB free against 150 needed gives nospace on both connections. A 0 or a
// text that is no number counts as unknown, and then the connection picks between downloadres and
// nowifi. The total is cut to whole MiB before the comparison: one byte short of 151 MiB counts as
// 150, so 150 free is enough and 149 is not.
TEST(UpdatableModeQuestionTest, TheQuestionWeighsKnownFreeSpaceThenTheConnection) {
  constexpr std::int64_t MiB = 1024 * 1024;
  const auto wifi = NetworkReachability::ReachableViaLocalAreaNetwork;
  const auto mobile = NetworkReachability::ReachableViaCarrierDataNetwork;
  const QuestionCase cases[] = {
      {"100", 150 * MiB, wifi, "nospace"},
      {"100", 150 * MiB, mobile, "nospace"},
      {"0", 150 * MiB, wifi, "downloadres"},
      {"0", 150 * MiB, mobile, "nowifi"},
      {"150", 150 * MiB, wifi, "downloadres"},
      {"149", 150 * MiB + MiB - 1, wifi, "nospace"},
      {"150", 150 * MiB + MiB - 1, wifi, "downloadres"},
      {"lots", 150 * MiB, wifi, "downloadres"},
  };
  for (const QuestionCase& c : cases) {
    EXPECT_EQ(ProcedureUpdatableMode::DownloadQuestionKey(c.disk_space, c.total, c.reachability),
              c.key)
        << c.disk_space << " MiB free, " << c.total << " bytes";
  }
}

}  // namespace
}  // namespace hearth

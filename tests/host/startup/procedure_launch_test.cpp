// The launch procedure in the booted start scene: the toolkit's font and scale, the UI groups,
// the loading screen, the byte-progress switch (with the iOS web-event request), the SDK handshake
// once the loading screen exists, and the hand-over by resource mode.
#include "host/startup/procedure_launch.h"

#include <gtest/gtest.h>

#include "framework/core/setting_component.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_group.h"
#include "framework/http/web_request_component.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_group.h"
#include "host/ui/ui_native_component.h"
#include "startup_test.h"
#include "uikit/stage.h"

namespace hearth {
namespace {

using engine::RuntimePlatform;
using framework::Language;
using testing::RunSetup;

class LaunchTest : public testing::StartupTest {
 protected:
  ProcedureLaunch& Launch() { return ProcedureOf<ProcedureLaunch>(); }
  bool ShowProgress() {
    return ClientApp::Component<framework::SettingComponent>()->GetBool("showprogress");
  }
  // Android with the simulated SDK, whose answers come from the script: JSON that maps an SDK
  // method to the callbacks it fires. In a script {0} and {1} stand for the arguments of the call,
  // so for gameSDKInit, called with SDK,SDK_InitCallBack, {1} names SDK_InitCallBack.
  static RunSetup AndroidWith(const std::string& script) {
    RunSetup setup;
    setup.platform = RuntimePlatform::Android;
    setup.sdk = true;
    setup.sdk_script = script;
    return setup;
  }
};

TEST_F(LaunchTest, PreparesTheToolkitGroupsAndLoadingScreenThenHandsOverToTheUpdate) {
  Build();
  Start(RunSetup{});
  // The procedure is still launching when Start returns, so the checks up to RunUntilProcedure
  // below show what launch prepares before it hands over.
  EXPECT_EQ(Procedure(), "ProcedureLaunch");
  uikit::Stage& stage = uikit::Stage::Of(*engine_);
  EXPECT_EQ(stage.packages().default_font(), "NotoSansHans-Bold");
  EXPECT_FLOAT_EQ(stage.root().content_scale_factor(),
                  uikit::UiRoot::ContentScaleFactor({720, 1280}, {1280, 720},
                                                    uikit::ScreenMatchMode::MatchWidthOrHeight));
  EXPECT_TRUE(ShowProgress());
  ASSERT_EQ(ClientApp::Component<UINativeComponent>()->UIGroup.size(), 1u);
  EXPECT_EQ(ClientApp::Component<UINativeComponent>()->UIGroup.begin()->second->name(),
            "loading_1000");

  // The vectors compare element by element, so a group that is missing, added or returned in
  // another order fails the test just as a wrong depth does.
  const std::vector<std::pair<std::string, int>> expected = {
      {"HeadBar", -10000}, {"Package", -1},    {"UI", 10},     {"Main", 100},
      {"Box", 200},        {"Tips", 300},      {"Guide", 400}, {"WaitBox", 500},
      {"Border", 510},     {"Broadcast", 520}, {"Cloud", 600}, {"Card", 610}};
  std::vector<std::pair<std::string, int>> groups;
  for (framework::UIGroup* group :
       ClientApp::Component<framework::UIComponent>()->GetAllUIGroups()) {
    groups.emplace_back(group->Name(), group->Depth());
  }
  EXPECT_EQ(groups, expected);

  // The camera groups of the entity manager: name, auto-release interval, capacity, expire
  // time, priority.
  using EntityGroupRow = std::tuple<std::string, float, int, float, int>;
  const std::vector<EntityGroupRow> expected_entities = {{"Camera", 60, 3, 60, 100},
                                                         {"MainCamera", 60, 1, 60, 100}};
  std::vector<EntityGroupRow> entity_groups;
  for (framework::EntityGroup* group :
       ClientApp::Component<framework::EntityComponent>()->GetAllEntityGroups()) {
    entity_groups.emplace_back(group->Name(), group->InstanceAutoReleaseInterval(),
                               group->InstanceCapacity(), group->InstanceExpireTime(),
                               group->InstancePriority());
  }
  EXPECT_EQ(entity_groups, expected_entities);

  ASSERT_TRUE(RunUntilProcedure("ProcedureUpdatableMode"));
  // By the hand-over the handshake has been answered without an error. IsInit alone would not
  // prove that, since a failed handshake sets it too.
  EXPECT_TRUE(Launch().IsInitSDK);
  EXPECT_TRUE(Launch().IsInit);
  EXPECT_FALSE(Launch().IsSDKError);
}

// The platform comes in as its name, not as the enum. IPhonePlayer gives NotoSansThai for English
// but YoonGothicPro755 for Korean, and Android ends at the same Korean font, so the language is
// looked at before the platform counts.
TEST(LaunchFontTest, TheFontFollowsThePlatformAndKoreanOverridesIt) {
  const std::tuple<const char*, Language, const char*> cases[] = {
      {"Android", Language::English, "NotoSansHans-Bold"},
      {"LinuxPlayer", Language::ChineseSimplified, "NotoSansHans-Bold"},
      {"IPhonePlayer", Language::English, "NotoSansThai"},
      {"IPhonePlayer", Language::Korean, "YoonGothicPro755"},
      {"Android", Language::Korean, "YoonGothicPro755"},
  };
  for (const auto& [platform, language, font] : cases) {
    EXPECT_EQ(ProcedureLaunch::DefaultFontFor(platform, language), font) << platform;
  }
}

TEST_F(LaunchTest, TheHandshakeStartsOnceTheLoadingScreenExistsAndOnlyOnce) {
  Build();
  Start(AndroidWith(""));
  EXPECT_EQ(LoadingUILogic::Instance(), nullptr) << "ready before its first frame, not yet";
  EXPECT_TRUE(SdkCallsOf("gameSDKInit").empty());
  ASSERT_TRUE(RunUntilProcedure("ProcedureUpdatableMode"));
  // Comparing with a one-element vector also checks the number of calls: a second handshake before
  // the hand-over would add another entry. The entry holds the arguments of the call joined by
  // commas.
  EXPECT_EQ(SdkCallsOf("gameSDKInit"), std::vector<std::string>{"SDK,SDK_InitCallBack"});
  EXPECT_EQ(SdkCallsOf("getSdkData"), std::vector<std::string>{"SDK_GetSdkData"});
  EXPECT_EQ(SDKComponent::DiskSpace(), kDevKeys.diskspace);
}

// The data answer is a comma-separated text with keys and values after ret: here channel is dev
// and diskspace is 0. That zero holds launch back, although the handshake itself succeeded.
TEST_F(LaunchTest, WithTheSdkOnLaunchWaitsWhileTheFreeSpaceReadsZero) {
  Start(AndroidWith(R"({"methods": {
      "gameSDKInit": [{"method": "{1}", "text": "success"}],
      "getSdkData": [{"method": "{0}", "text": "ret,channel,dev,diskspace,0"}]}})"));
  // A wait that must not end cannot be awaited, so launch gets 60 frames in which it could wrongly
  // move on. Channel() below shows that the data answer had arrived by then.
  RunFrames(60);
  EXPECT_EQ(Procedure(), "ProcedureLaunch");
  EXPECT_TRUE(Launch().IsInit);
  EXPECT_FALSE(Launch().IsSDKError);
  EXPECT_EQ(SDKComponent::Channel(), "dev");
  EXPECT_FALSE(BoxShown());
}

// The callback gets "no network" where a good handshake gets "success". IsInit still turns true,
// since it marks an answered handshake, while IsSDKError tells that the answer was a failure.
TEST_F(LaunchTest, AFailedHandshakeShowsItsBoxWhoseButtonQuits) {
  Start(AndroidWith(R"({"methods": {"gameSDKInit": [{"method": "{1}", "text": "no network"}]}})"));
  ASSERT_TRUE(RunUntilBox());
  EXPECT_EQ(BoxKind(), "OK");
  EXPECT_EQ(BoxText(), "SDK start failed");
  EXPECT_TRUE(Launch().IsInit);
  EXPECT_TRUE(Launch().IsSDKError);
  RunFrames(10);
  EXPECT_EQ(Procedure(), "ProcedureLaunch");
  ClickOk();
  RunFrames(2);
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ExitCode(), ProcedureBase::kStartupFailedExitCode);
}

struct ProgressSwitchCase {
  const char* name;
  RuntimePlatform platform;
  const char* answer;  // the web event's body; nullptr: the address answers 404
  bool show_progress;
  bool asks;  // the web event is requested at all
};

class ProgressSwitchTest : public LaunchTest,
                           public ::testing::WithParamInterface<ProgressSwitchCase> {};

TEST_P(ProgressSwitchTest, FollowsTheWebEventOnIOSOnly) {
  const ProgressSwitchCase& c = GetParam();
  if (c.answer != nullptr) engine::WriteFileAtomic(server_folder() / "webevent.txt", c.answer);
  RunSetup setup;
  setup.platform = c.platform;
  setup.web_event_url = server_->BaseUrl() + "/webevent.txt";
  Start(setup);
  framework::WebRequestComponent& web = *ClientApp::Component<framework::WebRequestComponent>();
  // The web event may still be under way when launch hands over, so the wait needs both the next
  // procedure and an idle web component. Reading the setting earlier could miss the answer.
  const auto idle = [&] { return web.running_count() == 0 && web.waiting_count() == 0; };
  ASSERT_TRUE(RunUntil([&] { return Procedure() != "ProcedureLaunch" && idle(); }, "launch"));
  RunFrames(2);  // the request's event reaches its handler
  EXPECT_EQ(ShowProgress(), c.show_progress);
  bool asked = false;
  for (const auto& r : server_->Requests()) asked = asked || r.path == "/webevent.txt";
  EXPECT_EQ(asked, c.asks);
}

// On iOS a 0 and a failed request both switch the progress off, and a 1 leaves it on. The second
// row puts a UTF-8 byte order mark before the 0; its literal is split because the hex escape would
// otherwise take the 0 as one more digit. Android keeps the progress on although the server holds
// a 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, ProgressSwitchTest,
    ::testing::Values(
        ProgressSwitchCase{"IOSZero", RuntimePlatform::IPhonePlayer, "0", false, true},
        ProgressSwitchCase{"IOSZeroAfterMark", RuntimePlatform::IPhonePlayer,
                           "\xEF\xBB\xBF"
                           "0",
                           false, true},
        ProgressSwitchCase{"IOSOne", RuntimePlatform::IPhonePlayer, "1", true, true},
        ProgressSwitchCase{"IOSFailed", RuntimePlatform::IPhonePlayer, nullptr, false, true},
        ProgressSwitchCase{"AndroidNeverAsks", RuntimePlatform::Android, "0", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unspecified matches none of the modes launch can hand over to. The test clicks no button, yet
// within 20 frames the application has quit by itself with the startup failure code.
TEST_F(LaunchTest, AResourceModeWithoutAProcedureIsReportedAndEndsAHeadlessRun) {
  RunSetup setup;
  setup.mode = framework::ResourceMode::Unspecified;
  Start(setup);
  RunFrames(20);
  EXPECT_TRUE(LoggedError("the resource mode is neither package, updatable nor editor"))
      << LogText();
  EXPECT_TRUE(Quit());
  EXPECT_EQ(ExitCode(), ProcedureBase::kStartupFailedExitCode);
}

}  // namespace
}  // namespace hearth

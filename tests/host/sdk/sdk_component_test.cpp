// SDKComponent through the real host with the simulated native side: the handshake with the SDK
// on and off on each kind of platform, the SDK data (whose script-container keys reach the Lua
// host but never the log or the disk), outgoing calls, and the state the answers keep.
#include "host/sdk/sdk_component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/files.h"
#include "native/dev_sdk_data.h"
#include "sdk_test.h"

namespace hearth {
namespace {

using engine::LogType;
using engine::RuntimePlatform;
using testing::SdkSetup;
using testing::SdkTest;

class SdkComponentTest : public SdkTest {
 protected:
  struct Outcome {
    int succeeded = 0;
    int failed = 0;
  };
  void Handshake() {
    sdk().Initialized([this] { ++outcome_.succeeded; }, [this] { ++outcome_.failed; });
  }
  Outcome outcome_;
};

TEST_F(SdkComponentTest, WithTheSdkOffTheHandshakeSucceedsAtOnceAndNoCallLeaves) {
  for (RuntimePlatform platform :
       {RuntimePlatform::Android, RuntimePlatform::LinuxPlayer, RuntimePlatform::IPhonePlayer}) {
    BootSdk({.platform = platform, .open = false});
    outcome_ = {};
    log_.clear();
    Handshake();
    EXPECT_EQ(outcome_.succeeded, 1) << engine::PlatformName(platform);
    sdk().CallFunction("gameShare", {"SDK_ShareCallBack", 1});
    sdk().CallParams("gameShare", {"SDK_ShareCallBack", 1});
    sdk().CallFunction("bad", {nullptr});  // not even converted
    RunFrames(3);
    EXPECT_TRUE(native().calls().empty());
    EXPECT_FALSE(Logged("sdk方法"));
    EXPECT_EQ(outcome_.failed, 0);
  }
}

TEST_F(SdkComponentTest, DesktopDevelopmentBuildsSucceedAtOnceWithTheSdkOn) {
  for (RuntimePlatform platform :
       {RuntimePlatform::LinuxPlayer, RuntimePlatform::LinuxEditor, RuntimePlatform::WindowsPlayer,
        RuntimePlatform::WindowsEditor}) {
    BootSdk({.platform = platform});
    outcome_ = {};
    Handshake();
    EXPECT_EQ(outcome_.succeeded, 1) << engine::PlatformName(platform);
    EXPECT_TRUE(native().calls().empty());
  }
}

TEST_F(SdkComponentTest, OnAndroidTheHandshakeInitialisesFetchesTheDataAndThenSucceeds) {
  BootSdk({.frames = 2});
  Handshake();
  EXPECT_EQ(NativeCalls(), (std::vector<std::string>{"gameSDKInit"}));
  EXPECT_EQ(native().calls()[0].args, (std::vector<std::string>{"SDK", "SDK_InitCallBack"}));
  EXPECT_TRUE(LoggedExactly("调用有回调的sdk方法：gameSDKInit", LogType::Warning));
  ASSERT_TRUE(RunUntil([&] { return outcome_.succeeded > 0; }));
  EXPECT_EQ(NativeCalls(), (std::vector<std::string>{"gameSDKInit", "getSdkData"}));
  EXPECT_TRUE(LoggedExactly("初始化回调：success", LogType::Warning));
  const native::DevSdkData dev;
  EXPECT_EQ(SDKComponent::Channel(), dev.channel);
  EXPECT_EQ(SDKComponent::UniqueID(), dev.uniqueid);
  EXPECT_EQ(SDKComponent::DiskSpace(), dev.diskspace);
  EXPECT_EQ(SDKComponent::AppID(), dev.appid);
  EXPECT_EQ(SDKComponent::AppKey(), dev.appkey);
  EXPECT_EQ(SDKComponent::PToken(), dev.pushtoken);
  EXPECT_EQ(CryptUtility::NetMsgPassWord(), dev.netmsgpw);
  EXPECT_EQ(CryptUtility::ABPassWord(), dev.abpw);
  EXPECT_EQ(CryptUtility::LuaHeadName(), dev.luahead);
  EXPECT_EQ(outcome_.succeeded, 1);
  EXPECT_EQ(outcome_.failed, 0);
}

TEST_F(SdkComponentTest, AFailedOrEmptyInitialisationCallsTheErrorContinuation) {
  const std::pair<const char*, const char*> cases[] = {
      {"fail", "初始化失败，重新开始初始化"},
      {"Success", "初始化失败，重新开始初始化"},  // case-sensitive
      {"", "SDK_InitCallBack Error!!"},
  };
  for (const auto& [answer, line] : cases) {
    BootSdk({.script = std::string(R"({"methods": {"gameSDKInit": [{"method": "{1}", "text": ")") +
                       answer + R"("}]}})"});
    outcome_ = {};
    Handshake();
    ASSERT_TRUE(RunUntil([&] { return outcome_.failed > 0; })) << answer;
    EXPECT_TRUE(Logged(line)) << answer;
    EXPECT_EQ(outcome_.succeeded, 0);
    EXPECT_EQ(NativeCalls(), (std::vector<std::string>{"gameSDKInit"})) << "no data was asked for";
  }
}

TEST_F(SdkComponentTest, AnErrorContinuationMayStartTheHandshakeAgain) {
  BootSdk({.script = R"({"frames": 0, "methods": {
      "gameSDKInit": [{"method": "{1}", "text": "busy"}]}})"});
  std::vector<std::string> attempts;
  const std::string label(64, 'x');  // a capture too large for the function's own storage
  std::function<void()> retry = [&, label] {
    if (attempts.size() < 2) sdk().Initialized([] {}, retry);
    attempts.push_back(label);  // reads the capture after the handshake was started again
  };
  sdk().Initialized([] {}, retry);
  ASSERT_TRUE(RunUntil([&] { return attempts.size() == 3; }));
  EXPECT_EQ(NativeCalls(), (std::vector<std::string>(3, "gameSDKInit")));
}

TEST_F(SdkComponentTest, WithoutANativeSdkOnAndroidOrElsewhereTheHandshakeWaitsAndSaysSo) {
  BootSdk({.install_native = false});
  EXPECT_TRUE(Logged("no native SDK is installed on Android"));
  Handshake();
  BootSdk({.platform = RuntimePlatform::IPhonePlayer});
  Handshake();
  RunFrames(5);
  EXPECT_TRUE(Logged("there is no native SDK on IPhonePlayer"));
  EXPECT_TRUE(native().calls().empty());
  EXPECT_EQ(outcome_.succeeded + outcome_.failed, 0);
}

struct DataCase {
  const char* answer;
  std::string channel;
  std::string unique_id;
  std::string disk_space;
  std::string app_id;
};

TEST_F(SdkComponentTest, TheDataAnswerStoresPresentNonEmptyValuesAndAlwaysContinues) {
  const DataCase cases[] = {
      {"ret,channel,a,diskspace,2048", "a", "", "2048", "-1"},
      {"ok,channel,a", "", "", "0", "-1"},
      {"ret,channel,,uniqueid,u1", "", "u1", "0", "-1"},
      {"ret,appid", "", "", "0", "-1"},
      {"", "", "", "0", "-1"},
      {"ret,appid,7,channel,c", "c", "", "0", "7"},
  };
  for (const DataCase& c : cases) {
    SDKComponent::ResetStatics();
    BootSdk();
    outcome_ = {};
    Handshake();
    Answer("SDK_GetSdkData", c.answer);
    EXPECT_EQ(SDKComponent::Channel(), c.channel) << c.answer;
    EXPECT_EQ(SDKComponent::UniqueID(), c.unique_id) << c.answer;
    EXPECT_EQ(SDKComponent::DiskSpace(), c.disk_space) << c.answer;
    EXPECT_EQ(SDKComponent::AppID(), c.app_id) << c.answer;
    EXPECT_EQ(SDKComponent::AppKey(), "null") << c.answer;
    EXPECT_EQ(outcome_.succeeded, 1) << c.answer;
  }
}

TEST_F(SdkComponentTest, TheContainerKeysReachTheLuaHostButNeverTheLogNorTheDisk) {
  const std::string answer =
      "ret,abpw,SECRET-ABPW-0123,netmsgpw,SECRET-NETPW-012,luahead,SECRET-HEAD,channel,c";
  BootSdk({.script = R"({"frames": 0, "methods": {
      "gameSDKInit": [{"method": "{1}", "text": "success"}],
      "getSdkData": [{"method": "{0}", "text": ")" +
                     answer + R"("}]}})"});
  Handshake();
  ASSERT_TRUE(RunUntil([&] { return outcome_.succeeded > 0; }));
  EXPECT_EQ(Eval<std::string>("return CryptUtility.ABPassWord"), "SECRET-ABPW-0123");
  EXPECT_EQ(Eval<std::string>("return CryptUtility.NetMsgPassWord"), "SECRET-NETPW-012");
  EXPECT_EQ(Eval<std::string>("return CryptUtility.LuaHeadName"), "SECRET-HEAD");
  EXPECT_EQ(Eval<std::string>("return SDKComponent.Channel"), "c");
  RunFrames(3);  // the settings store saves at the end of a frame
  ClientApp::Quit();
  RunFrames(1);
  for (const auto& line : log_) {
    EXPECT_EQ(line.message.find("SECRET-"), std::string::npos) << line.message;
    EXPECT_EQ(line.stack_trace.find("SECRET-"), std::string::npos) << line.stack_trace;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = engine::ReadFileText(entry.path()).value_or("");
    EXPECT_EQ(bytes.find("SECRET-"), std::string::npos) << entry.path();
  }
}

TEST_F(SdkComponentTest, CallFunctionPassesEveryValueAsTextInOrder) {
  BootSdk();
  sdk().CallFunction("gameShare", {"SDK_ShareCallBack", 1, 2, "m", "/p", "u"});
  ASSERT_EQ(native().calls().size(), 1u);
  EXPECT_EQ(native().calls()[0].method, "gameShare");
  EXPECT_EQ(native().calls()[0].args,
            (std::vector<std::string>{"SDK_ShareCallBack", "1", "2", "m", "/p", "u"}));
  sdk().CallParams("gameSDKResReq", {"begin", "http://content/version"});
  sdk().CallFunction(SDKComponent::kRestartMethod);
  EXPECT_EQ(NativeCalls(),
            (std::vector<std::string>{"gameShare", "gameSDKResReq", "gameSDKRestartApp"}));
  EXPECT_TRUE(LoggedExactly("调用sdk方法：gameSDKResReq", LogType::Warning));
  EXPECT_TRUE(LoggedExactly("调用有回调的sdk方法：gameSDKRestartApp", LogType::Warning));
}

TEST_F(SdkComponentTest, ANoneArgumentFailsTheCallAfterOrBeforeItsLogLine) {
  BootSdk();
  EXPECT_THROW(sdk().CallFunction("withNone", {"a", nullptr}), SdkCallError);
  EXPECT_FALSE(Logged("withNone"));  // CallFunction converts before it logs
  EXPECT_THROW(sdk().CallParams("paramsNone", {nullptr}), SdkCallError);
  EXPECT_TRUE(LoggedExactly("调用sdk方法：paramsNone", LogType::Warning));
  EXPECT_TRUE(native().calls().empty());
}

TEST_F(SdkComponentTest, ALoginAnsweredWithAuthLogsInUntilTheComponentIsDestroyed) {
  BootSdk();
  EXPECT_EQ(sdk().LoginState, SDKComponent::SDK_FAIL);
  Answer("SDK_LoginCallBack", "guest,xyz");
  EXPECT_EQ(sdk().LoginState, SDKComponent::SDK_FAIL);
  Answer("SDK_LoginCallBack", "auth,xyz");
  EXPECT_EQ(sdk().LoginState, SDKComponent::SDK_SUCCESS);
  Answer("SDK_LoginCallBack", "guest");
  EXPECT_EQ(sdk().LoginState, SDKComponent::SDK_SUCCESS);
  SDKComponent& component = sdk();
  component.OnDestroy();
  EXPECT_EQ(component.LoginState, SDKComponent::SDK_FAIL);
}

struct BindCase {
  const char* method;
  const char* answer;
  bool bound;
  std::string nick;
};

TEST_F(SdkComponentTest, BindAnswersKeepTheBindingsOfEachAccount) {
  BootSdk();
  const BindCase steps[] = {
      {"SDK_IsBindGoogleCallBack", "ret,1,nickname,Ann", true, "Ann"},
      {"SDK_IsBindGoogleCallBack", "ret,0", false, ""},
      {"SDK_BindGoogleCallBack", "ret,1,nickname,Bob", true, "Bob"},
      {"SDK_UnBindGoogleCallBack", "ret,0", true, "Bob"},  // kept
      {"SDK_UnBindGoogleCallBack", "ret,1", false, ""},
      {"SDK_BindGoogleCallBack", "nickname,Cy,ret,x", false, "Cy"},  // nick stored, then stops
      {"SDK_IsBindGoogleCallBack", "nickname,Di", false, "Cy"},      // stops before anything
  };
  for (const BindCase& step : steps) {
    Answer(step.method, step.answer);
    EXPECT_EQ(SDKComponent::IsBindGoogle(), step.bound) << step.method << " " << step.answer;
    EXPECT_EQ(SDKComponent::GoogleNick(), step.nick) << step.method << " " << step.answer;
  }
  EXPECT_TRUE(LoggedExactly("SDK_BindGoogleCallBack: \"ret\" is missing or not a decimal integer",
                            LogType::Error));
  Answer("SDK_BindFcaebookCallBack", "ret,1,nickname,F");
  Answer("SDK_IsBindGameCenterCallBack", "ret,1,nickname,G");
  EXPECT_TRUE(SDKComponent::IsBindFacebook());
  EXPECT_EQ(SDKComponent::FacebookNick(), "F");
  EXPECT_TRUE(SDKComponent::IsBindGameCenter());
  EXPECT_EQ(SDKComponent::GameCenterNick(), "G");
  EXPECT_FALSE(SDKComponent::IsBindGoogle());
  Answer("SDK_UnBindGameCenterCallBack", "ret,1");
  EXPECT_FALSE(SDKComponent::IsBindGameCenter());
  EXPECT_TRUE(SDKComponent::IsBindFacebook());
}

TEST_F(SdkComponentTest, TheShareCountIsTakenOnlyFromASuccessfulWellFormedAnswer) {
  BootSdk();
  const std::pair<const char*, int> steps[] = {
      {"ret,1,value,5", 5}, {"ret,0,value,9", 5}, {"ret,1,value,x", 5},
      {"ret,1", 5},         {"value,3", 5},       {"ret,1,value,12", 12},
  };
  for (const auto& [answer, count] : steps) {
    Answer("SDK_ShareCountCallBack", answer);
    EXPECT_EQ(SDKComponent::ShareCount(), count) << answer;
  }
  EXPECT_TRUE(Logged("SDK_ShareCountCallBack: \"value\" is missing"));
  EXPECT_TRUE(Logged("SDK_ShareCountCallBack: \"ret\" is missing"));
}

}  // namespace
}  // namespace hearth

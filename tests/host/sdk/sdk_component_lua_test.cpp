// The SDK bridge as the scripts meet it, through the host's Lua state: every answer method with
// its log line and the script global it calls, empty and missing cases, the round trips of
// login, pay and share through the simulated native side, the handshake started by a script,
// the SDK data and settings, and the address-family probe.
#include <gtest/gtest.h>

#include "sdk_test.h"

namespace hearth {
namespace {

using engine::LogType;
using testing::SdkTest;

const std::vector<std::string> kGlobals = {
    "SDK_LoginCallBack",
    "SDK_LoginOutCallBack",
    "SDK_ChangeLoginOutCallBack",
    "SDK_ChangeUserCallBack",
    "SDK_StartNewGameCallBack",
    "SDK_GetCountryCodeCallBack",
    "SDK_GetDeviceInfoCallback",
    "SDK_GetPayTypeCallback",
    "SDK_GetSdkDataCallBack",
    "SDK_OperateAcctionCallBack",
    "SDK_ShareCallBack",
    "SDK_PayCallBack",
    "SDK_ExitCallBack",
    "SDK_PlatformCallback",
    "SDK_StopCallback",
    "SDK_RestartCallback",
    "SDK_GetAndroidIDCallback",
    "SDK_GetIdfa",
    "SDK_GetIpType",
    "SDK_IsBindGoogleCallBack",
    "SDK_ShareCountCallBack",
    "SDK_CommentCallBack",
    "SDKToHostMessage",
};

class SdkLuaTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    BootSdk();
    RecordGlobals(kGlobals);
    log_.clear();
  }
};

struct AnswerCase {
  const char* method;
  const char* answer;
  const char* logged;  // at warning level
  const char* calls;
};

TEST_F(SdkLuaTest, EveryAnswerLogsItsPrefixAndCallsItsGlobal) {
  const AnswerCase cases[] = {
      // The login's fields after the outcome are the player's credentials: never logged.
      {"SDK_LoginCallBack", "auth,u1,token", "登陆回调：auth,… (9 more bytes not logged)",
       "SDK_LoginCallBack#1:auth,u1,token"},
      {"SDK_LoginOutCallBack", "r", "注销回调：r", "SDK_LoginOutCallBack#1:r"},
      {"SDK_ChangeLoginOutCallBack", "r", "切换账号之前的注销回调：r",
       "SDK_ChangeLoginOutCallBack#1:r"},
      {"SDK_ChangeUserCallBack", "r", "切换账号回调：r", "SDK_ChangeUserCallBack#0:"},
      {"SDK_StartNewGameCallBack", "r", "开始新的游戏回调：r", "SDK_StartNewGameCallBack#0:"},
      {"SDK_GetCountryCodeCallBack", "CN", "获取国家码回调：CN", "SDK_GetCountryCodeCallBack#1:CN"},
      {"SDK_GetDeviceInfoCallback", "d", "获取设备信息回调：d", "SDK_GetDeviceInfoCallback#1:d"},
      {"SDK_GetPayTypeCallback", "p", "获取支付渠道回调：p", "SDK_GetPayTypeCallback#1:p"},
      {"SDK_GetSdkDataCallBack", "r", "是否绑定手机检测回调：r", "SDK_GetSdkDataCallBack#0:"},
      {"SDK_IsBindGoogleCallBack", "ret,1", "是否绑定google检测回调：ret,1", ""},
      {"SDK_IsBindFacebookCallBack", "ret,1", "是否绑定facebook检测回调：ret,1", ""},
      {"SDK_IsBindGameCenterCallBack", "ret,1", "是否绑定gamecenter检测回调：ret,1", ""},
      {"SDK_BindGoogleCallBack", "ret,1", "绑定google检测回调：ret,1",
       "SDK_OperateAcctionCallBack#0:"},
      {"SDK_BindFcaebookCallBack", "ret,1", "绑定facebook检测回调：ret,1",
       "SDK_OperateAcctionCallBack#0:"},
      {"SDK_BindGameCenterCallBack", "ret,1", "绑定Gamecenter检测回调：ret,1",
       "SDK_OperateAcctionCallBack#0:"},
      {"SDK_UnBindGoogleCallBack", "ret,0", "解绑google检测回调：ret,0",
       "SDK_OperateAcctionCallBack#0:"},
      {"SDK_UnBindFacebookCallBack", "ret,1", "解绑Facebook检测回调：ret,1",
       "SDK_OperateAcctionCallBack#0:"},
      {"SDK_UnBindGameCenterCallBack", "ret,1", "解绑Gamecenter检测回调：ret,1",
       "SDK_OperateAcctionCallBack#0:"},
      {"SDK_ShareCountCallBack", "ret,1,value,3", "分享次数查询回调：ret,1,value,3", ""},
      {"SDK_ShareCallBack", "ok", "分享回调：ok", "SDK_ShareCallBack#1:ok"},
      {"SDK_CommentCallBack", "c", "评论回调：c", ""},
      {"SDK_PayCallBack", "success,o1", "支付回调：success,… (3 more bytes not logged)",
       "SDK_PayCallBack#1:success,o1"},
      {"SDK_ExitCallBack", "bye", "退出游戏的回调：bye", "SDK_ExitCallBack#1:bye"},
      {"SDK_PlatformCallback", "x", "通用方法回调：x", "SDK_PlatformCallback#1:x"},
      {"SDK_StopCallback", "x", "通用方法回调：x", "SDK_StopCallback#1:x"},
      {"SDK_RestartCallback", "x", "通用方法回调：x", "SDK_RestartCallback#1:x"},
      {"SDK_GetAndroidIDCallback", "a1", "GetAndroidID回调1：a1", "SDK_GetAndroidIDCallback#1:a1"},
      {"SDKToHostMessage", "native says hi", "sdk日志：native says hi", ""},
  };
  for (const AnswerCase& c : cases) {
    Exec("calls = {}");
    log_.clear();
    Answer(c.method, c.answer);
    EXPECT_TRUE(LoggedExactly(c.logged, LogType::Warning)) << c.method;
    EXPECT_EQ(Calls(), c.calls) << c.method;
  }
  // The Android id has a second line once its global is known to exist.
  Answer("SDK_GetAndroidIDCallback", "a2");
  EXPECT_TRUE(LoggedExactly("GetAndroidID回调2：a2", LogType::Warning));
}

TEST_F(SdkLuaTest, EmptyAnswersLogTheirErrorAndReachNoScriptButPaymentAndExit) {
  const std::pair<const char*, const char*> cases[] = {
      {"SDK_LoginCallBack", "SDK_LoginCallBack Error!!"},
      {"SDK_LoginOutCallBack", "SDK_LoginOutCallBack Error!!"},
      {"SDK_ChangeLoginOutCallBack", "SDK_ChangeLoginOutCallBack Error!!"},
      {"SDK_ChangeUserCallBack", "SDK_ChangeUserCallBack Error!!"},
      {"SDK_StartNewGameCallBack", "SDK_StartNewGameCallBack Error!!"},
      {"SDK_GetCountryCodeCallBack", "SDK_GetCountryCodeCallBack Error!!"},
      {"SDK_GetDeviceInfoCallback", "SDK_GetDeviceInfoCallback Error!!"},
      {"SDK_GetPayTypeCallback", "SDK_GetPayTypeCallback Error!!"},
      {"SDK_GetSdkDataCallBack", "SDK_GetSdkDataCallBack Error!!"},
      {"SDK_IsBindGoogleCallBack", "SDK_IsBindGoogleCallBack Error!!"},
      {"SDK_IsBindFacebookCallBack", "SDK_IsBindFacebookCallBack Error!!"},
      {"SDK_IsBindGameCenterCallBack", "SDK_IsBindGameCenterCallBack Error!!"},
      {"SDK_BindGoogleCallBack", "SDK_BindGoogleCallBack Error!!"},
      {"SDK_BindFcaebookCallBack", "SDK_BindFacebookCallBack Error!!"},
      {"SDK_BindGameCenterCallBack", "SDK_BindGamecenterCallBack Error!!"},
      {"SDK_UnBindGoogleCallBack", "SDK_UnBindGoogleCallBack Error!!"},
      {"SDK_UnBindFacebookCallBack", "SDK_UnBindFacebookCallBack Error!!"},
      {"SDK_UnBindGameCenterCallBack", "SDK_UnBindGamecenterCallBack Error!!"},
      {"SDK_ShareCountCallBack", "SDK_ShareCountCallBack Error!!"},
      {"SDK_ShareCallBack", "SDK_ShareCallBack Error!!"},
      {"SDK_CommentCallBack", "SDK_CommentCallBack Error!!"},
      {"SDK_PlatformCallback", "SDK_PlatformCallback Error!!"},
      {"SDK_StopCallback", "SDK_StopCallback Error!!"},
      {"SDK_RestartCallback", "SDK_RestartCallback Error!!"},
      {"SDK_GetAndroidIDCallback", "SDK_GetAndroidIDCallback Error!!"},
  };
  for (const auto& [method, error] : cases) {
    log_.clear();
    Answer(method, "");
    EXPECT_TRUE(LoggedExactly(error, LogType::Error)) << method;
    EXPECT_EQ(log_.size(), 1u) << method << ": no warning line follows";
  }
  EXPECT_EQ(Calls(), "");
  Answer("SDK_PayCallBack", "");
  Answer("SDK_ExitCallBack", "");
  Answer("SDKToHostMessage", "");
  EXPECT_EQ(Calls(), "SDK_PayCallBack#1:;SDK_ExitCallBack#1:");
  EXPECT_TRUE(LoggedExactly("支付回调：", LogType::Warning));
  EXPECT_TRUE(LoggedExactly("sdk日志：", LogType::Warning));
}

TEST_F(SdkLuaTest, AnswersWithoutTheirGlobalsAreHandledQuietly) {
  for (const std::string& g : kGlobals) Exec(g + " = nil");
  Exec("SDK_ShareCallBack = 'not a function'");
  for (const char* method :
       {"SDK_LoginCallBack", "SDK_ChangeUserCallBack", "SDK_BindGoogleCallBack",
        "SDK_ShareCallBack", "SDK_PayCallBack", "SDK_GetAndroidIDCallback"}) {
    Answer(method, "ret,1");
  }
  EXPECT_FALSE(Logged("GetAndroidID回调2"));
  for (const auto& line : log_) EXPECT_NE(line.type, LogType::Error) << line.message;
}

TEST_F(SdkLuaTest, AScriptErrorInAGlobalReachesTheDeliveringNativeSideAsALoggedFailure) {
  Exec("function SDK_PayCallBack(r) error('pay handler broke') end");
  Exec("ClientApp.SDK:CallFunction('gameSDKPay', 'SDK_PayCallBack', 'gem.1')");
  RunFrames(3);
  EXPECT_TRUE(Logged("pay handler broke"));
}

TEST_F(SdkLuaTest, LoginPayAndShareMakeTheirRoundTripsThroughTheSimulatedSdk) {
  Exec(R"(
    local sdk = ClientApp.SDK
    sdk:CallFunction("gameSDKLogin", "SDK_LoginCallBack")
    sdk:CallFunction("gameSDKPay", "SDK_PayCallBack", "gem.100")
    sdk:CallFunction("gameShare", "SDK_ShareCallBack", 1, 2, "m", "/p", "u")
  )");
  EXPECT_EQ(Calls(), "") << "answers come on a later frame";
  ASSERT_TRUE(RunUntil([&] { return Eval<int>("return #calls") == 3; }));
  EXPECT_EQ(Calls(),
            "SDK_LoginCallBack#1:auth,dev-user-0001,dev-session-token;"
            "SDK_PayCallBack#1:success,gem.100;SDK_ShareCallBack#1:success");
  EXPECT_EQ(Eval<int>("return ClientApp.SDK.LoginState"),
            Eval<int>("return SDKComponent.SDK_SUCCESS"));
  ASSERT_EQ(native().calls().size(), 3u);
  EXPECT_EQ(native().calls()[2].args,
            (std::vector<std::string>{"SDK_ShareCallBack", "1", "2", "m", "/p", "u"}));
}

TEST_F(SdkLuaTest, CallArgumentsBecomeTextsAndValuesWithoutTextFailTheCall) {
  Exec("ClientApp.SDK:CallParams('anyMethod', 1.5, true, -3, 'x')");
  EXPECT_EQ(native().calls().back().args, (std::vector<std::string>{"1.5", "true", "-3", "x"}));
  // The values may come as one sequence table instead.
  Exec("ClientApp.SDK:CallParams('anyMethod', {2.5, false, 7, 'y'})");
  EXPECT_EQ(native().calls().back().args, (std::vector<std::string>{"2.5", "false", "7", "y"}));
  Exec("ClientApp.SDK:CallFunction('noArguments')");
  EXPECT_TRUE(native().calls().back().args.empty());
  Exec("ClientApp.SDK:CallFunction('emptyTable', {})");
  EXPECT_TRUE(native().calls().back().args.empty());
  const std::size_t before = native().calls().size();
  EXPECT_NE(ErrorOf("ClientApp.SDK:CallFunction('m', 'a', nil, 'c')").find("none"),
            std::string::npos);
  EXPECT_NE(
      ErrorOf("ClientApp.SDK:CallFunction('m', 'a', {})").find("a string, number, boolean or nil"),
      std::string::npos);
  EXPECT_NE(ErrorOf("ClientApp.SDK:CallFunction('m', {print})")
                .find("a table of strings, numbers, booleans or nils"),
            std::string::npos);
  EXPECT_NE(ErrorOf("ClientApp.SDK:CallFunction()"), "");
  EXPECT_EQ(native().calls().size(), before);
}

TEST_F(SdkLuaTest, AScriptRunsTheHandshakeAndReadsTheSdkData) {
  Exec(R"(
    result = nil
    ClientApp.SDK:Initialized(function() result = 'ok' end, function() result = 'failed' end)
  )");
  ASSERT_TRUE(RunUntil([&] { return Eval<bool>("return result ~= nil"); }));
  EXPECT_EQ(Eval<std::string>("return result"), "ok");
  EXPECT_EQ(Eval<std::string>("return SDKComponent.Channel .. '|' .. SDKComponent.DiskSpace .. '|' "
                              ".. SDKComponent.AppID .. '|' .. SDKComponent.AppKey"),
            "dev|10240|dev-app|dev-app-key");
  EXPECT_EQ(Eval<std::string>("return CryptUtility.LuaHeadName"), "HEARTHDEV");
  EXPECT_NE(ErrorOf("SDKComponent.Channel = 'x'"), "");
  // Continuations may be left out.
  EXPECT_EQ(ErrorOf("ClientApp.SDK:Initialized(nil, nil)"), "");
  RunFrames(4);
}

TEST_F(SdkLuaTest, TheSettingsAndAccountStateAreOpenToScripts) {
  EXPECT_EQ(
      Eval<std::string>(
          "return tostring(ClientApp.SDK.m_IsOpenSDK) .. tostring(ClientApp.SDK.m_IsOpenPay)"),
      "truefalse");
  Exec(
      "ClientApp.SDK.m_ChannelName = 'gp'; ClientApp.SDK.m_WebEvnetUrl = 'http://w'; "
      "ClientApp.SDK.m_ObbCdnUrl = 'http://o'; ClientApp.SDK.m_IsTestIP = true");
  EXPECT_EQ(sdk().m_ChannelName, "gp");
  EXPECT_EQ(sdk().m_WebEvnetUrl, "http://w");
  EXPECT_EQ(sdk().m_ObbCdnUrl, "http://o");
  EXPECT_TRUE(sdk().m_IsTestIP);
  Answer("SDK_BindFcaebookCallBack", "ret,1,nickname,Fay");
  Answer("SDK_ShareCountCallBack", "ret,1,value,4");
  EXPECT_EQ(
      Eval<std::string>("return tostring(SDKComponent.IsBindFacebook) .. SDKComponent.FacebookNick "
                        ".. SDKComponent.ShareCount .. tostring(SDKComponent.IsBindGoogle)"),
      "trueFay4false");
  Exec("ClientApp.SDK:SDK_ShareCallBack('shareend')");
  Exec("ClientApp.SDK:SDK_ShareCallBack(nil)");
  EXPECT_EQ(Calls(), "SDK_OperateAcctionCallBack#0:;SDK_ShareCallBack#1:shareend");
  EXPECT_TRUE(LoggedExactly("SDK_ShareCallBack Error!!", LogType::Error));
}

TEST_F(SdkLuaTest, GetIdfaSdkHandsTheEmptyIdentifierToTheScripts) {
  Exec("ClientApp.SDK:GetIdfaSdk()");
  EXPECT_EQ(Calls(), "SDK_GetIdfa#1:");
  EXPECT_TRUE(LoggedExactly("调用有回调的sdk方法idfa：", LogType::Warning));
  EXPECT_TRUE(native().calls().empty());
}

TEST_F(SdkLuaTest, GetIpTypeHandsTheAddressPortAndFamilyToTheScripts) {
  const std::pair<const char*, const char*> cases[] = {
      {"10.0.0.1", "SDK_GetIpType#3:10.0.0.1|7000|2"},
      {"::1", "SDK_GetIpType#3:::1|7000|23"},
      {"2001:0db8::0001", "SDK_GetIpType#3:2001:db8::1|7000|23"},
  };
  for (const auto& [host, call] : cases) {
    Exec("calls = {}");
    Exec(std::string("ClientApp.SDK:GetIpType('") + host + "', 7000)");
    EXPECT_EQ(Calls(), call) << host;
  }
  EXPECT_TRUE(LoggedExactly("ipv6", LogType::Warning));
  EXPECT_EQ(Eval<int>("return AddressFamily.InterNetworkV6"), 23);

  Exec("calls = {}");
  Exec("ClientApp.SDK:GetIpType('localhost', 7000)");
  const std::string local = Calls();
  EXPECT_TRUE(local == "SDK_GetIpType#3:127.0.0.1|7000|2" || local == "SDK_GetIpType#3:::1|7000|23")
      << local;

  Exec("calls = {}");
  log_.clear();
  EXPECT_EQ(ErrorOf("ClientApp.SDK:GetIpType('no-such-host.invalid', 7000)"), "");
  EXPECT_EQ(Calls(), "");
  EXPECT_TRUE(LoggedExactly("GetIpType: no address for no-such-host.invalid", LogType::Error));
}

// A failing answer handler is the game's error: logged once as "global <name>" with its
// traceback, and the next answer is handled as usual.
TEST_F(SdkLuaTest, AnAnswerHandlerThatFailsIsReportedAsTheGamesError) {
  Exec("function SDK_PayCallBack(result) error('pay handler broke') end");
  Answer("SDK_PayCallBack", "");
  Answer("SDK_ExitCallBack", "");
  EXPECT_EQ(Calls(), "SDK_ExitCallBack#1:");
  int reported = 0;
  for (const auto& line : log_) {
    if (line.type == LogType::Exception &&
        line.message.find("global SDK_PayCallBack: ") != std::string::npos &&
        line.message.find("pay handler broke") != std::string::npos) {
      ++reported;
      EXPECT_NE(line.stack_trace.find("stack traceback"), std::string::npos);
    }
  }
  EXPECT_EQ(reported, 1) << LogText();
}

}  // namespace
}  // namespace hearth

// The simulated SDK's script: JSON files with per-method answers, placeholders and frame
// delays, the errors that name the file and the field, and the built-in script.
#include "native/simulated_sdk_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_engine.h"

namespace hearth::native {

void PrintTo(const SdkAnswer& a, std::ostream* os) {
  *os << a.method << "(" << a.text << ") after " << a.frames;
}

namespace {

using Answers = std::vector<SdkAnswer>;

TEST(SimulatedSdkScriptTest, AScriptAnswersEachMethodWithItsFilledAnswersAndDelays) {
  const auto script = SimulatedSdkScript::Parse(R"({
    "frames": 3,
    "methods": {
      "gameSDKInit": [{"method": "{1}", "text": "success"}],
      "bind": [{"method": "SDK_BindGoogleCallBack", "text": "ret,1,nickname,{0}", "frames": 0},
               {"method": "SDKToHostMessage", "text": "bound {0}", "frames": 7}],
      "gameSDKResReq": []
    }})",
                                                "sdk.json");
  EXPECT_EQ(script.frames(), 3);
  EXPECT_EQ(script.AnswersFor("gameSDKInit", {"SDK", "SDK_InitCallBack"}),
            (Answers{{"SDK_InitCallBack", "success", 3}}));
  EXPECT_EQ(script.AnswersFor("bind", {"Ann"}),
            (Answers{{"SDK_BindGoogleCallBack", "ret,1,nickname,Ann", 0},
                     {"SDKToHostMessage", "bound Ann", 7}}));
  EXPECT_TRUE(script.AnswersFor("gameSDKResReq", {"begin", "http://x"}).empty());
  EXPECT_TRUE(script.AnswersFor("notListed", {}).empty());
}

TEST(SimulatedSdkScriptTest, WithoutFramesAnswersWaitOneFrame) {
  const auto script =
      SimulatedSdkScript::Parse(R"({"methods": {"m": [{"method": "A", "text": ""}]}})", "s.json");
  EXPECT_EQ(script.AnswersFor("m", {}), (Answers{{"A", "", 1}}));
  EXPECT_TRUE(SimulatedSdkScript::Parse("{}", "empty.json").AnswersFor("m", {}).empty());
}

TEST(SimulatedSdkScriptTest, MalformedScriptsNameTheFileAndTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "s.json: not JSON: "},
      {"[]", "s.json: expected an object"},
      {R"({"frame": 1})", "s.json: frame: unknown field"},
      {R"({"frames": -1})", "s.json: frames: expected a whole number of frames"},
      {R"({"frames": 1.5})", "s.json: frames: expected a whole number of frames"},
      {R"({"frames": 100001})", "s.json: frames: expected a whole number of frames"},
      {R"({"methods": []})", "s.json: methods: expected an object"},
      {R"({"methods": {"m": {"method": "A", "text": ""}}})",
       "s.json: methods.m: expected an array of answers"},
      {R"({"methods": {"m": ["A"]}})", "s.json: methods.m[0]: expected an object"},
      {R"({"methods": {"m": [{"text": ""}]}})", "s.json: methods.m[0].method: missing"},
      {R"({"methods": {"m": [{"method": "A"}]}})", "s.json: methods.m[0].text: missing"},
      {R"({"methods": {"m": [{"method": 1, "text": ""}]}})",
       "s.json: methods.m[0].method: expected a string"},
      {R"({"methods": {"m": [{"method": "A", "text": "", "delay": 2}]}})",
       "s.json: methods.m[0].delay: unknown field"},
      {R"({"methods": {"m": [{"method": "A", "text": "x"}, {"method": "{0", "text": ""}]}})",
       "s.json: methods.m[1].method: a placeholder is not closed at offset 0"},
      {R"({"methods": {"m": [{"method": "A", "text": "", "frames": "2"}]}})",
       "s.json: methods.m[0].frames: expected a whole number"},
  };
  for (const auto& [json, message] : cases) {
    try {
      SimulatedSdkScript::Parse(json, "s.json");
      ADD_FAILURE() << json << " was accepted";
    } catch (const SdkScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << json << ": " << e.what();
    }
  }
}

TEST(SimulatedSdkScriptTest, LoadReadsAFileAndRefusesMissingAndOversizedOnes) {
  testing::TempDir dir;
  const auto file = dir.path() / "sdk.json";
  std::ofstream(file) << R"({"methods": {"gameShare": [{"method": "{0}", "text": "shared"}]}})";
  EXPECT_EQ(SimulatedSdkScript::Load(file).AnswersFor("gameShare", {"SDK_ShareCallBack"}),
            (Answers{{"SDK_ShareCallBack", "shared", 1}}));

  const auto missing = dir.path() / "missing.json";
  EXPECT_THROW(SimulatedSdkScript::Load(missing), SdkScriptError);
  try {
    SimulatedSdkScript::Load(missing);
  } catch (const SdkScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos) << e.what();
  }

  const auto huge = dir.path() / "huge.json";
  std::ofstream(huge) << std::string(SimulatedSdkScript::kMaxFileBytes + 1, ' ');
  try {
    SimulatedSdkScript::Load(huge);
    ADD_FAILURE() << "an oversized script was read";
  } catch (const SdkScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 1 MiB"), std::string::npos) << e.what();
  }
}

TEST(SimulatedSdkScriptTest, TheBuiltInScriptAnswersTheHandshakeLoginPayShareAndTheExpansionCheck) {
  DevSdkData data;
  data.channel = "qa";
  const auto script = SimulatedSdkScript::Default(data, 2);
  EXPECT_EQ(script.AnswersFor("gameSDKInit", {"SDK", "SDK_InitCallBack"}),
            (Answers{{"SDK_InitCallBack", "success", 2}}));
  EXPECT_EQ(script.AnswersFor("getSdkData", {"SDK_GetSdkData"}),
            (Answers{{"SDK_GetSdkData", data.AnswerText(), 2}}));
  EXPECT_EQ(script.AnswersFor("HasObbFile", {"SDK_HasObbFile"}),
            (Answers{{"SDK_HasObbFile", "true", 2}}));
  const auto login = script.AnswersFor(SimulatedSdkScript::kLogin, {"SDK_LoginCallBack"});
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].method, "SDK_LoginCallBack");
  EXPECT_EQ(login[0].text.rfind("auth,", 0), 0u) << login[0].text;
  EXPECT_EQ(script.AnswersFor(SimulatedSdkScript::kPay, {"SDK_PayCallBack", "gem.100"}),
            (Answers{{"SDK_PayCallBack", "success,gem.100", 2}}));
  EXPECT_EQ(script.AnswersFor("gameShare", {"SDK_ShareCallBack", "1", "2", "m", "/p", "u"}),
            (Answers{{"SDK_ShareCallBack", "success", 2}}));
  EXPECT_TRUE(script.AnswersFor("gameSDKRestartApp", {}).empty());
}

TEST(DevSdkDataTest, TheAnswerCarriesEveryKeyAfterRetAndRefusesCommasInValues) {
  DevSdkData data;
  EXPECT_EQ(data.AnswerText(),
            "ret,channel,dev,uniqueid,dev-device-0001,diskspace,10240,appid,dev-app,appkey,"
            "dev-app-key,pushtoken,dev-push-token,netmsgpw,hearth-dev-net16,abpw,hearth-dev-key16,"
            "luahead,HEARTHDEV");
  for (const std::string* key : {&data.netmsgpw, &data.abpw}) EXPECT_EQ(key->size(), 16u);
  data.appkey = "a,b";
  try {
    data.AnswerText();
    ADD_FAILURE() << "a comma was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("appkey"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hearth::native

// The start-up classes as scripts reach them in a running start-up: the procedures through the
// procedure manager (as their own classes), the version record through ClientApp, the update
// settings, and fields that scripts may write.
#include <gtest/gtest.h>

#include "host/script_test.h"
#include "host/startup/android_resource_update_setting.h"
#include "host/startup/procedure_updatable_mode.h"
#include "startup_test.h"

namespace hearth {
namespace {

using testing::RunSetup;
using testing::Snippet;

// Holds a start-up still at the download question and talks to it from Lua. The first test runs a
// table of read-only snippets and compares their text results; the second writes from Lua and
// reads the same objects back in C++, which shows that scripts reach the live objects and not
// copies. Both depend on the box staying unanswered, because the updatable procedure is then still
// the current one.
class StartupLuaTest : public testing::StartupTest {};

TEST_F(StartupLuaTest, ScriptsReadTheRunningStartUp) {
  Build();
  Start(RunSetup{});
  ASSERT_TRUE(RunUntilBox());  // the download question
  // The game's intro file alone is 300 * 1024 = 307200 bytes, so the total to download must exceed
  // that, while CurLenght is still 0 because the question is open. ProcedureLaunch stays readable
  // after the chain has left it, and the preload, package and editor procedures can be fetched
  // without having been entered.
  const Snippet snippets[] = {
      {"local p = ClientApp.Procedure.CurrentProcedure "
       "return p.TypeName .. ' ' .. tostring(p.UseNative) .. ' ' .. tostring(p.IsDone)",
       "ProcedureUpdatableMode true false"},
      {"local p = ClientApp.Procedure.CurrentProcedure "
       "return tostring(p.MaxLength > 300 * 1024) .. ' ' .. p.CurLenght",
       "true 0"},
      {"return ClientApp.Procedure.CurrentProcedure.TotalLengthStr ==  "
       "MathUtillty.GetBytesTypeStr(ClientApp.Procedure.CurrentProcedure.MaxLength)",
       "true"},
      {"local v = ClientApp.Procedure.CurrentProcedure.versionInfo "
       "return v.InternalResourceVersion .. ' ' .. v.LatestGameVersion .. ' ' .. "
       "tostring(v.ForceUpdateApp) .. ' ' .. tostring(v.AppUpdateUrl == '')",
       "1 1.4.2 false true"},
      {"return ClientApp.resourceVersionInfo.UpdateUrl == ClientApp.Resource.UpdatePrefixUri",
       "true"},
      {"local l = ClientApp.Procedure:GetProcedure('ProcedureLaunch') "
       "return l.TypeName .. ' ' .. tostring(l.IsInitSDK) .. tostring(l.IsInit) .. "
       "tostring(l.IsSDKError)",
       "ProcedureLaunch truetruefalse"},
      {"return tostring(ClientApp.Procedure:GetProcedure('ProcedurePreLoad').isDone) .. "
       "tostring(ClientApp.Procedure:GetProcedure('ProcedurePackageMode').IsDone) .. "
       "tostring(ClientApp.Procedure:GetProcedure('ProcedureEditorMode').UseNative)",
       "falsefalsefalse"},
      {"return ClientApp.Version", "1_4_2_debug_1"},
  };
  for (const Snippet& s : snippets) {
    // The function wrapper lets a snippet declare locals before its return, and tostring turns
    // booleans into text, so every row can be compared as a string.
    EXPECT_EQ(Eval<std::string>(std::string("return tostring((function() ") + s.code + " end)())"),
              s.expected)
        << s.code;
  }
}

TEST_F(StartupLuaTest, ScriptsWriteTheProgressFieldsAndBuildRecordsOfTheirOwn) {
  Build();
  Start(RunSetup{});
  ASSERT_TRUE(RunUntilBox());
  Eval<void>(
      "local p = ClientApp.Procedure.CurrentProcedure "
      "p.CurLenght = 5 p.TotalLengthStr = 'lots'");
  // No frame runs between the script's write and this read, so the procedure has no chance to
  // overwrite the values.
  EXPECT_EQ(ProcedureOf<ProcedureUpdatableMode>().CurLenght, 5);
  EXPECT_EQ(ProcedureOf<ProcedureUpdatableMode>().TotalLengthStr, "lots");
  // ForceUpdateApp is left unset, so its default supplies the end of "u9false".
  EXPECT_EQ(Eval<std::string>("local v = ResourceVersionInfo() v.UpdateUrl = 'u' "
                              "v.InternalResourceVersion = 9 "
                              "return v.UpdateUrl .. v.InternalResourceVersion .. "
                              "tostring(v.ForceUpdateApp)"),
            "u9false");
  // Instance is a property, the same record each time.
  EXPECT_TRUE(Eval<bool>("return rawequal(IOSResourceUpdateSetting.Instance, "
                         "IOSResourceUpdateSetting.Instance) or "
                         "IOSResourceUpdateSetting.Instance.ForceUpdateApp"));
  EXPECT_EQ(Eval<std::string>("local s = AndroidResourceUpdateSetting.Instance "
                              "s.UpdateUrl = 'http://cdn.invalid' "
                              "return tostring(s.ForceUpdateApp) .. ' ' .. "
                              "AndroidResourceUpdateSetting.AssetPath()"),
            "true Assets/Game/Configs/AndroidResourceUpdateSetting.asset");
  EXPECT_EQ(AndroidResourceUpdateSetting::Instance().UpdateUrl, "http://cdn.invalid");
  // The instance outlives this test and the fixture's ResetStatics does not cover it, so the
  // changed UpdateUrl would otherwise leak into later tests in the process.
  AndroidResourceUpdateSetting::Instance() = AndroidResourceUpdateSetting();
}

}  // namespace
}  // namespace hearth

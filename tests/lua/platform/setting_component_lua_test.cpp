/*
 * Checks the setting store from Lua: typed values, defaults, removal and the file behind it. The
 * fixture publishes one component as the global Setting. Values are written by scripts and then
 * verified either through Lua after a reload or by a second store that reads the same file.
 */
#include <filesystem>

#include "framework/core/setting_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

class LuaPlatformSettingComponentTest : public PlatformTest {
 protected:
  LuaPlatformSettingComponentTest()
      : settings_(engine().CreateObject("Setting").AddComponent<framework::SettingComponent>()) {
    SetGlobal("Setting", &settings_);
  }
  framework::SettingComponent& settings_;
};

TEST_F(LuaPlatformSettingComponentTest, RoundTripThroughTheFile) {
  // Memory is emptied between Save and Load, and the count is noted in between. The values read
  // afterwards can therefore come only from the file.
  Exec(R"(
    Setting:SetBool('music', true)
    Setting:SetInt('level', 12)
    Setting:SetFloat('volume', 0.75)
    Setting:SetString('Language', 'ChineseSimplified')
    saved = Setting:Save()
    Setting:RemoveAllSettings()
    emptied = Setting:Count()
    loaded = Setting:Load()
  )");
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "persistent" / "settings.json"));
  // The names come back sorted, not in the order they were set. Upper case sorts before lower
  // case, which puts Language ahead of level.
  static constexpr Case kCases[] = {
      {"saved", "return saved", "true"},
      {"emptied", "return emptied", "0"},
      {"loaded", "return loaded", "true"},
      {"count", "return Setting:Count()", "4"},
      {"bool", "return Setting:GetBool('music')", "true"},
      {"int", "return Setting:GetInt('level')", "12"},
      {"float", "return Setting:GetFloat('volume')", "0.75"},
      {"string", "return Setting:GetString('Language')", "ChineseSimplified"},
      {"names", "return table.concat(Setting:GetAllSettingNames(), ',')",
       "Language,level,music,volume"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformSettingComponentTest, DefaultsAndRemoval) {
  // Asking with a default does not store it: after GetString('none', 'x') a plain
  // GetString('none') still gives an empty string. The cases for has and remove each set 'a'
  // themselves, so neither needs the other.
  static constexpr Case kCases[] = {
      {"missing bool", "return Setting:GetBool('none')", "false"},
      {"bool default", "return Setting:GetBool('none', true)", "true"},
      {"int default", "return Setting:GetInt('none', 7)", "7"},
      {"float default", "return Setting:GetFloat('none', 1.5)", "1.5"},
      {"string default", "return Setting:GetString('none', 'x')", "x"},
      {"missing string", "return Setting:GetString('none') == ''", "true"},
      {"has", "Setting:SetInt('a', 1) return Setting:HasSetting('a')", "true"},
      {"remove",
       "Setting:SetInt('a', 1) return Setting:RemoveSetting('a') and not "
       "Setting:HasSetting('a')",
       "true"},
      {"remove missing", "return Setting:RemoveSetting('never')", "false"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformSettingComponentTest, ValuesSetFromLuaAreSavedAtTheEndOfTheFrame) {
  // Save is deliberately not called; the single frame that follows has to write the value.
  Exec("Setting:SetString('showprogress', 'yes')");
  RunFrames(1);
  auto settings_file = folder_.path() / "persistent" / "settings.json";
  ASSERT_TRUE(std::filesystem::exists(settings_file));
  // A separate store starts without the component's values in memory, so finding 'yes' proves that
  // it reached the disk. The assertions before the read stop the test early if the file is absent
  // or does not load.
  framework::SettingsStore reread(settings_file, engine().log());
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetString("showprogress"), "yes");
}

}  // namespace
}  // namespace hearth::lua::platform::testing

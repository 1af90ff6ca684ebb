/*
 * Exposes a LocalizationComponent to Lua and checks that its Language property starts at the
 * system's language, can be set from a script and carries the same numbers as the C++ enumeration.
 */
#include "framework/localization/localization_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformLocalizationComponentTest = PlatformTest;

TEST_F(LuaPlatformLocalizationComponentTest, LocalizationLanguage) {
  SetGlobal(
      "Localization",
      &engine().CreateObject("Localization").AddComponent<framework::LocalizationComponent>());
  // The cases share one component, so the starting value has to be checked before the 'set' case
  // changes it to Japanese.
  static constexpr Case kCases[] = {
      {"system language", "return Localization.SystemLanguage == Language.English", "true"},
      {"starts as the system's", "return Localization.Language == Localization.SystemLanguage",
       "true"},
      {"set",
       "Localization.Language = Language.Japanese "
       "return Localization.Language == Language.Japanese",
       "true"},
      {"enumeration values", "return Language.Unspecified .. ' ' .. Language.Turkish", "0 16"},
  };
  ExpectCases(kCases);
  // Language is still Japanese from the table above and prints as a plain number.
  EXPECT_EQ(Eval("return Localization.Language"),
            std::to_string(static_cast<int>(framework::Language::Japanese)));
}

}  // namespace
}  // namespace hearth::lua::platform::testing

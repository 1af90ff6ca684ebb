/*
 * Checks which language the localization component starts in. For each case the device's language
 * name goes into the engine configuration, a world is built from it, and the component's system
 * and current languages are compared with the expected one. Setting another language afterwards
 * must change the current one and leave the system one alone.
 */
#include "framework/localization_component.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

using testing::TempFolder;
using testing::TestEngineConfig;
using testing::TestWorld;

// The parameter of one run. Its name becomes the last part of the test's name, so it has to be
// unique and made of letters, digits and underscores.
struct DeviceLanguage {
  const char* name;
  std::string system_language;
  Language expected;
  friend void PrintTo(const DeviceLanguage& c, std::ostream* os) { *os << c.name; }
};

class LocalizationComponentTest : public ::testing::TestWithParam<DeviceLanguage> {
 protected:
  TempFolder folder;
};

TEST_P(LocalizationComponentTest, StartsInTheDevicesLanguage) {
  engine::EngineConfig config = TestEngineConfig(folder.path());
  // TestWorld takes the configuration when it is constructed, so the language is set first.
  config.application.system_language = GetParam().system_language;
  TestWorld world(config);
  auto& localization = world.Add<LocalizationComponent>();
  EXPECT_EQ(localization.SystemLanguage(), GetParam().expected);
  EXPECT_EQ(localization.language(), GetParam().expected);

  localization.set_language(Language::Thai);
  EXPECT_EQ(localization.language(), Language::Thai);
  EXPECT_EQ(localization.SystemLanguage(), GetParam().expected) << "the device's stays";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LocalizationComponentTest,
    ::testing::Values(DeviceLanguage{"english", "English", Language::English},
                      DeviceLanguage{"chinese", "ChineseSimplified", Language::ChineseSimplified},
                      DeviceLanguage{"korean", "Korean", Language::Korean},
                      DeviceLanguage{"unknown_falls_back_to_english", "Klingon", Language::English},
                      DeviceLanguage{"empty_falls_back_to_english", "", Language::English},
                      DeviceLanguage{"case_matters", "english", Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hearth::framework

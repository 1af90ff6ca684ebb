/*
 * Guards the Lua API's surface as a whole and not the behaviour of one class. It checks that the
 * listed classes and enumerations exist as globals, that chosen enumeration values keep their
 * numbers, and that the text made by Describe has a description for what is registered. The last
 * test reads that text line by line, so it depends on its layout: '## ' headings, '- ' members and
 * 'Base:' lines.
 */
#include <sstream>

#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

using LuaPlatformApiTest = PlatformTest;

TEST_F(LuaPlatformApiTest, EveryClassIsAGlobalUnderItsName) {
  // Kept by hand: a newly registered class is covered here only once its name is added.
  static constexpr const char* kNames[] = {"Vector2",
                                           "Vector3",
                                           "Vector4",
                                           "Quaternion",
                                           "Color",
                                           "Rect",
                                           "Ray",
                                           "Object",
                                           "SceneObject",
                                           "Component",
                                           "Behaviour",
                                           "Transform",
                                           "Camera",
                                           "Time",
                                           "Input",
                                           "Touch",
                                           "Gyroscope",
                                           "Screen",
                                           "Resolution",
                                           "Application",
                                           "Log",
                                           "LayerMask",
                                           "FrameworkComponent",
                                           "BaseComponent",
                                           "EventComponent",
                                           "GameEventArgs",
                                           "ProcedureComponent",
                                           "FrameworkProcedureBase",
                                           "SettingComponent",
                                           "LocalizationComponent",
                                           "RuntimePlatform",
                                           "KeyCode",
                                           "TouchPhase",
                                           "NetworkReachability",
                                           "LogType",
                                           "Language",
                                           "ShutdownType"};
  for (const char* name : kNames) {
    // An unknown global is nil in Lua, so a missing class fails with 'nil' against 'table' and
    // does not raise.
    EXPECT_EQ(Eval(std::string("return type(") + name + ")"), "table") << name;
  }
}

TEST_F(LuaPlatformApiTest, EnumerationsCarryTheEnginesValues) {
  // Letters and digits follow the ASCII codes of their characters, with lower case for the
  // letters: A is 97 and Alpha9 is 57.
  static constexpr Case kCases[] = {
      {"Escape", "return KeyCode.Escape", "27"},
      {"A", "return KeyCode.A", "97"},
      {"Z", "return KeyCode.Z", "122"},
      {"Alpha9", "return KeyCode.Alpha9", "57"},
      {"F12", "return KeyCode.F12", "293"},
      {"LeftShift", "return KeyCode.LeftShift", "304"},
      {"Mouse2", "return KeyCode.Mouse2", "325"},
      {"Android", "return RuntimePlatform.Android", "11"},
      {"IPhonePlayer", "return RuntimePlatform.IPhonePlayer", "8"},
      {"WindowsEditor", "return RuntimePlatform.WindowsEditor", "7"},
      {"Canceled", "return TouchPhase.Canceled", "4"},
      {"carrier", "return NetworkReachability.ReachableViaCarrierDataNetwork", "1"},
      {"Quit", "return ShutdownType.Quit", "2"},
      {"ChineseSimplified", "return Language.ChineseSimplified", "2"},
  };
  ExpectCases(kCases);
}

// The docs generator takes each line from the registration: no class or member may lack one.
TEST_F(LuaPlatformApiTest, EveryRegistrationIsDescribed) {
  std::istringstream docs(state().Describe());
  std::string line;
  std::string section;
  // True from a class heading until the first line with text after it, which is the place where
  // the description belongs.
  bool expect_description = false;
  while (std::getline(docs, line)) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    if (line.rfind("## ", 0) == 0) {
      section = line;
      // The section of global functions is no class, so it needs no description of its own. Its
      // member lines are still checked below.
      expect_description = line != "## Global functions";
      continue;
    }
    // Blank lines are skipped before the flag is looked at, so a gap between heading and
    // description is allowed.
    if (line.empty()) continue;
    if (expect_description) {
      // A member or base line coming first means that the description was left out.
      const bool member_or_base = line.rfind("- ", 0) == 0 || line.rfind("Base:", 0) == 0;
      EXPECT_FALSE(member_or_base) << section << " has no description";
      // Cleared after one line, so a section is reported at most once for this.
      expect_description = false;
    }
    // An enumeration value's line ends in its number; every other member line has " — text".
    const bool enum_value = line.find("` = ") != std::string::npos;
    // A value line such as one holding '` = 27' is exempt, because it ends in its number and not
    // in a description.
    if (line.rfind("- ", 0) == 0 && !enum_value) {
      EXPECT_NE(line.find(" — "), std::string::npos) << section << ": " << line;
    }
  }
}

}  // namespace
}  // namespace hearth::lua::platform::testing

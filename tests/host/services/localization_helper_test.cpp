// The dictionary parser on the host's own localization manager and settings: the chosen
// language's block, the English fallback that rewrites the stored language, and texts refused
// with the place of the fault.
#include "host/services/localization_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/setting_component.h"
#include "framework/localization/localization_component.h"
#include "framework/resource/resource_component.h"
#include "services_test.h"

namespace hearth {
namespace {

using testing::ServicesTest;

// The key "yes" stands in both blocks with different values, so one lookup tells which block was
// loaded. The key "only_chinese" reveals a stray second block, and the Other element carries valid
// Key and Value attributes, so only its element name can keep it out. Each block therefore yields
// exactly two entries.
constexpr const char* kTwoLanguages = R"(<?xml version="1.0" encoding="utf-8"?>
<Dictionaries>
  <Dictionary Language="ChineseSimplified">
    <String Key="yes" Value="是" />
    <String Key="only_chinese" Value="中文" />
  </Dictionary>
  <!-- the fallback -->
  <Dictionary Language="English">
    <String Key="yes" Value="Yes" />
    <Other Key="skipped" Value="x" />
    <String Key="repairfailed" Value="Repair failed: {0}" />
  </Dictionary>
</Dictionaries>)";

// The components are looked up on each call because they belong to the host that
// ServicesTest::SetUp boots. GoogleTest builds a new fixture for each test, so the helper and its
// LastError start fresh every time.
class LocalizationHelperTest : public ServicesTest {
 protected:
  framework::LocalizationComponent& manager() {
    return *ClientApp::Component<framework::LocalizationComponent>();
  }
  framework::SettingComponent& setting() {
    return *ClientApp::Component<framework::SettingComponent>();
  }
  void Choose(const std::string& language) { setting().SetString("Language", language); }
  bool Parse(const std::string& text) { return helper.ParseData(manager(), text, {}); }
  LocalizationHelper helper;
};

TEST_F(LocalizationHelperTest, TheChosenLanguagesBlockIsTheOnlyOneLoaded) {
  Choose("English");
  ASSERT_TRUE(Parse(kTwoLanguages)) << helper.LastError();
  EXPECT_EQ(manager().GetString("yes"), "Yes");
  EXPECT_EQ(manager().GetString("repairfailed", {"3"}), "Repair failed: 3");
  EXPECT_FALSE(manager().HasRawString("only_chinese"));
  EXPECT_FALSE(manager().HasRawString("skipped"));

  // The English entries have to go first: an entry whose key is already taken is refused, so the
  // Chinese "yes" would make the second parse fail.
  manager().RemoveAllRawStrings();
  Choose("ChineseSimplified");
  ASSERT_TRUE(Parse(kTwoLanguages));
  EXPECT_EQ(manager().GetString("yes"), "是");
  // The two entries are "yes" and "only_chinese"; a larger count would mean that something from
  // the English block got in.
  EXPECT_EQ(manager().DictionaryCount(), 2);
}

TEST_F(LocalizationHelperTest, WithoutABlockOfTheChosenLanguageTheLastEnglishBlockIsLoaded) {
  Choose("Korean");
  // The same key in all three blocks shows which one was used. If both English blocks were loaded
  // in order, "early" would be stored first and "late" refused as a duplicate, so reading "late"
  // proves that the first English block was passed over.
  constexpr const char* kTwoEnglish = R"(<Dictionaries>
    <Dictionary Language="English"><String Key="k" Value="early" /></Dictionary>
    <Dictionary Language="German"><String Key="k" Value="de" /></Dictionary>
    <Dictionary Language="English"><String Key="k" Value="late" /></Dictionary>
  </Dictionaries>)";
  ASSERT_TRUE(Parse(kTwoEnglish));
  EXPECT_EQ(manager().GetString("k"), "late");
  EXPECT_EQ(setting().GetString("Language"), "English") << "the fallback becomes the choice";
}

TEST_F(LocalizationHelperTest, WithNoSettingTheManagersLanguageIsChosenAndStored) {
  // A stored language would take precedence, so the setting is removed to make the parser turn to
  // the manager's language.
  setting().RemoveSetting("Language");
  manager().set_language(framework::Language::ChineseSimplified);
  ASSERT_TRUE(Parse(kTwoLanguages));
  EXPECT_EQ(manager().GetString("yes"), "是");
  // The parser writes the language it settled on back to the settings, so the next parse finds a
  // stored choice.
  EXPECT_EQ(setting().GetString("Language"), "ChineseSimplified");
}

TEST_F(LocalizationHelperTest, NeitherTheChosenLanguageNorEnglishLoadsNothingAndSucceeds) {
  Choose("Thai");
  EXPECT_TRUE(Parse(R"(<Dictionaries><Dictionary Language="German">
    <String Key="k" Value="v" /></Dictionary></Dictionaries>)"));
  // Success alone does not mean that texts were loaded; a caller who needs that has to look at the
  // count. The stored language also stays Thai, since it is rewritten only when an English block
  // takes over.
  EXPECT_EQ(manager().DictionaryCount(), 0);
  EXPECT_EQ(setting().GetString("Language"), "Thai");
}

TEST_F(LocalizationHelperTest, ARefusedEntryStopsTheBlockAndFailsOnlyInTheChosenOne) {
  Choose("English");
  // With "b" taken beforehand, the block runs into a refusal at its second entry: "a" is added,
  // "b" is refused and "c" is never reached. Nothing is rolled back, so a failed parse can leave
  // part of a block behind.
  manager().AddRawString("b", "taken");
  constexpr const char* kBlock = R"(<Dictionaries><Dictionary Language="English">
    <String Key="a" Value="1" /><String Key="b" Value="2" /><String Key="c" Value="3" />
  </Dictionary></Dictionaries>)";
  EXPECT_FALSE(Parse(kBlock));
  EXPECT_EQ(manager().GetString("a"), "1") << "earlier entries stay";
  EXPECT_EQ(manager().GetString("b"), "taken");
  EXPECT_FALSE(manager().HasRawString("c"));

  // The first parse left "a" behind. Without removing it the fallback would already stop at "a",
  // and not at "b" as in the first half.
  manager().RemoveRawString("a");
  Choose("French");
  EXPECT_TRUE(Parse(kBlock)) << "a refusal in the English fallback is not a failure";
}

// One refused text, with a fragment that LastError must contain. The name becomes the suffix of
// the generated test name, so it must be unique and hold only letters, digits and underscores.
struct BadText {
  const char* name;
  std::string text;
  std::string fragment;
  // GoogleTest finds this by argument-dependent lookup and prints the short name in place of the
  // whole struct.
  friend void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }
};

class LocalizationHelperBadTextTest : public LocalizationHelperTest,
                                      public ::testing::WithParamInterface<BadText> {};

TEST_P(LocalizationHelperBadTextTest, IsRefusedWithItsReason) {
  Choose("English");
  EXPECT_FALSE(Parse(GetParam().text));
  EXPECT_NE(helper.LastError().find(GetParam().fragment), std::string::npos) << helper.LastError();
  // The block_without_language text holds a well-formed String entry, so this also checks that a
  // refused block adds nothing.
  EXPECT_EQ(manager().DictionaryCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LocalizationHelperBadTextTest,
    ::testing::Values(
        BadText{"not_xml", "just words", "line 1"},
        BadText{"unclosed_element",
                "<Dictionaries>\n  <Dictionary Language=\"English\">\n    <String Key=\"a\" "
                "Value=\"1\">\n</Dictionaries>",
                "line 4"},
        BadText{"bad_attribute", "<Dictionaries>\n<Dictionary Language=English/></Dictionaries>",
                "line 2, column 22"},
        BadText{"empty", "", "line 1"},
        BadText{"wrong_root", "<Dictionary Language=\"English\" />", "Dictionaries"},
        BadText{"block_without_language",
                "<Dictionaries><Dictionary><String Key=\"a\" Value=\"1\" /></Dictionary>"
                "</Dictionaries>",
                "Language"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationHelperTest, ParseXmlNodeRefusesABlockOfAnotherLanguage) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<Dictionary Language="German"><String Key="k" Value="v"/>
    </Dictionary>)"));
  // The refusal must leave the manager untouched: had this call added "k", the next one would meet
  // a duplicate and return false. The document has to outlive both calls, because a pugixml node
  // is only a handle into it.
  EXPECT_FALSE(LocalizationHelper::ParseXmlNode(manager(), document.document_element(), "English"));
  EXPECT_TRUE(LocalizationHelper::ParseXmlNode(manager(), document.document_element(), "German"));
  EXPECT_EQ(manager().GetString("k"), "v");
}

TEST_F(LocalizationHelperTest, TheManagerReadsADictionaryAssetThroughTheHelper) {
  Choose("English");
  // This is a separate helper, held by the manager; the fixture's own helper plays no part in this
  // test.
  manager().SetHelper(std::make_shared<LocalizationHelper>());
  auto* resources = framework::GetComponent<framework::ResourceComponent>(*engine_);
  // In this mode the asset path is resolved beneath the asset root, which is why the file is
  // placed at that root plus the asset name.
  resources->m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
  resources->m_EditorAssetRoot = (dir_.path() / "tree").string();
  const std::string asset = "Assets/Game/BuildResources/Localization/UIdictionary.xml";
  Place(dir_.path() / "tree" / asset, kTwoLanguages);
  // An empty outcome means that neither callback has run yet. Both lambdas write through a
  // reference to this local, so the read has to finish before the test returns.
  std::string outcome;
  manager().ReadData(
      asset, [&](const std::string&, float, const std::any&) { outcome = "ok"; },
      [&](const std::string&, const std::string& error, const std::any&) { outcome = error; });
  ASSERT_TRUE(RunUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(manager().GetString("yes"), "Yes");

  // The new text breaks off inside the opening tag on its second line, which is the place the
  // error must name.
  Place(dir_.path() / "tree" / asset, "<Dictionaries>\n<Dictionary");
  // Without this the old "ok" would satisfy the wait below before the second read had finished.
  outcome.clear();
  // No success callback is given, so a read that wrongly succeeded would leave the outcome empty
  // and fail the wait.
  manager().ReadData(
      asset, nullptr,
      [&](const std::string&, const std::string& error, const std::any&) { outcome = error; });
  ASSERT_TRUE(RunUntil([&] { return !outcome.empty(); }));
  EXPECT_NE(outcome.find("line 2"), std::string::npos) << outcome;
}

}  // namespace
}  // namespace hearth

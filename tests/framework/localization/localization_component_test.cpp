/*
 * Checks localization from the starting language to dictionary reads. The device tests put a
 * language name into the engine configuration before the world is built and see which language the
 * component starts in. The dictionary tests add, format and parse texts directly, with LineHelper
 * as the parser that turns text into AddRawString calls. The read tests send an asset through the
 * resource component in editor mode, run frames until a callback or a log entry shows the outcome,
 * and then look at the same dictionary.
 */
#include "framework/localization/localization_component.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework {
namespace {

using testing::TempFolder;
using testing::TestEngineConfig;
using testing::TestWorld;

// One case: the configured language name and the language it must turn into. PrintTo makes gtest
// show the case's name instead of the object's bytes.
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
  // This has to come before the TestWorld below, which is built from the configuration.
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

// Reads "key=value" lines; a line without '=' refuses the text.
class LineHelper final : public LocalizationComponent::Helper {
 public:
  // Splits at the first '=', so "a=b=c" gives the key "a" and the value "b=c". A final newline
  // adds no extra line, but a blank line in the middle has no '=' and refuses the text. Entries
  // added before a refusal stay in the manager.
  bool ParseData(LocalizationComponent& manager, const std::string& text,
                 const std::any& userData) override {
    last_user_data = userData;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) return false;
      if (!manager.AddRawString(line.substr(0, eq), line.substr(eq + 1))) return false;
      start = end + 1;
    }
    return true;
  }
  std::string LastError() const override { return "a line without '='"; }
  std::any last_user_data;
};

class LocalizationDictionaryTest : public ::testing::Test {
 protected:
  TestWorld world;
  LocalizationComponent& manager = world.Add<LocalizationComponent>();
};

// The refused second add must leave "Tips" in place; after the removal the key is free, so "Again"
// goes in. Looking up an absent key returns the key behind a "<NoKey>" mark, not an empty string.
TEST_F(LocalizationDictionaryTest, AddingAKeyTwiceKeepsTheFirstTextAndRemovalFreesIt) {
  EXPECT_FALSE(manager.HasRawString("tips"));
  EXPECT_TRUE(manager.AddRawString("tips", "Tips"));
  EXPECT_FALSE(manager.AddRawString("tips", "Other"));
  EXPECT_EQ(manager.GetRawString("tips"), "Tips");
  EXPECT_EQ(manager.DictionaryCount(), 1);
  EXPECT_TRUE(manager.RemoveRawString("tips"));
  EXPECT_FALSE(manager.RemoveRawString("tips"));
  EXPECT_TRUE(manager.AddRawString("tips", "Again"));
  EXPECT_EQ(manager.GetString("tips"), "Again");
  manager.RemoveAllRawStrings();
  EXPECT_EQ(manager.DictionaryCount(), 0);
  EXPECT_EQ(manager.GetRawString("tips"), "<NoKey>tips");
}

struct FormatCase {
  const char* name;
  std::string pattern;
  std::vector<std::string> args;
  std::optional<std::string> expected;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class LocalizationFormatTest : public ::testing::TestWithParam<FormatCase> {};

// A pattern that cannot be filled gives nullopt, not a partly filled text. In "{{{0}}}" the first
// two braces make a literal "{", "{0}" becomes "v" and the last two make "}", so the result is
// "{v}".
TEST_P(LocalizationFormatTest, FillsNumberedPlaceholders) {
  EXPECT_EQ(LocalizationComponent::Format(GetParam().pattern, GetParam().args),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, LocalizationFormatTest,
    ::testing::Values(FormatCase{"plain", "no holes", {}, "no holes"},
                      FormatCase{"one", "repair failed: {0}", {"disk"}, "repair failed: disk"},
                      FormatCase{"reordered_and_repeated", "{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
                      FormatCase{"two_digit_index",
                                 "{10}",
                                 {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "x"},
                                 "x"},
                      FormatCase{"escaped_braces", "{{{0}}}", {"v"}, "{v}"},
                      FormatCase{"extra_arguments_ignored", "{0}", {"a", "b"}, "a"},
                      FormatCase{"missing_argument", "{1}", {"a"}, std::nullopt},
                      FormatCase{"unclosed", "{0", {"a"}, std::nullopt},
                      FormatCase{"empty_placeholder", "{}", {"a"}, std::nullopt},
                      FormatCase{"not_a_number", "{x}", {"a"}, std::nullopt},
                      FormatCase{"negative", "{-1}", {"a"}, std::nullopt},
                      FormatCase{"lone_closing_brace", "a}b", {}, std::nullopt},
                      FormatCase{
                          "utf8_passes_through", "修复失败：{0}", {"磁盘"}, "修复失败：磁盘"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationDictionaryTest, GetStringNamesUnknownKeysAndMalformedTexts) {
  manager.AddRawString("repairfailed", "Repair failed: {0}");
  EXPECT_EQ(manager.GetString("repairfailed", {"12"}), "Repair failed: 12");
  // Without arguments nothing can fill "{0}", so the raw pattern comes back behind an "<Error>"
  // mark and its key.
  EXPECT_EQ(manager.GetString("repairfailed"), "<Error>repairfailed,Repair failed: {0}");
  EXPECT_EQ(manager.GetString("nothing", {"1"}), "<NoKey>nothing");
}

TEST_F(LocalizationDictionaryTest, ParsingGoesThroughTheHelperAndFailsWithoutOne) {
  // With no helper set the call fails and logs one warning; it does not throw.
  EXPECT_FALSE(manager.ParseData("a=1"));
  EXPECT_EQ(world.log().Count(engine::LogType::Warning, {"helper"}), 1) << world.log().Dump();
  auto helper = std::make_shared<LineHelper>();
  manager.SetHelper(helper);
  EXPECT_TRUE(manager.ParseData("a=1\nb=2", std::string("mine")));
  EXPECT_EQ(std::any_cast<std::string>(helper->last_user_data), "mine");
  EXPECT_EQ(manager.GetString("b"), "2");
  // The key "a" is still there from the parse above, so AddRawString returns false and LineHelper
  // passes that on.
  EXPECT_FALSE(manager.ParseData("a=again")) << "a refused entry fails the text";
}

// Adds the resource side to the dictionary fixture: assets are plain files below a "tree" folder
// in the world's root, and the helper is set before a read starts.
class LocalizationReadTest : public LocalizationDictionaryTest {
 protected:
  static constexpr const char* kAsset = "Assets/Game/BuildResources/Localization/UI.xml";
  void SetUp() override {
    world.Add<EventComponent>();
    auto& resources = world.Add<ResourceComponent>();
    resources.m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    resources.m_EditorAssetRoot = (world.root() / "tree").string();
    manager.SetHelper(std::make_shared<LineHelper>());
  }
  void Place(const std::string& text) {
    std::filesystem::create_directories((world.root() / "tree" / kAsset).parent_path());
    engine::WriteFileAtomic(world.root() / "tree" / kAsset, text);
  }
  // A failed ASSERT returns from this helper, not from the calling test, so the test goes on with
  // its own checks after a timeout.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done()) << "gave up waiting";
  }
  std::string outcome;
};

TEST_F(LocalizationReadTest, ADictionaryAssetIsParsedOnALaterFrameAndReleased) {
  Place("yes=Yes\nno=No");
  manager.ReadData(
      kAsset,
      [&](const std::string& name, float, const std::any& data) {
        outcome = "ok:" + name + ":" + std::any_cast<std::string>(data);
      },
      [&](const std::string&, const std::string& error, const std::any&) { outcome = error; },
      std::string("tag"));
  // ReadData has returned but no frame has run, so neither callback may have been called yet.
  EXPECT_EQ(outcome, "");
  RunUntil([&] { return !outcome.empty(); });
  EXPECT_EQ(outcome, std::string("ok:") + kAsset + ":tag");
  EXPECT_EQ(manager.GetString("no"), "No");
  // The dictionary keeps the parsed text on its own, so the asset must not stay referenced after
  // the read.
  EXPECT_EQ(world.object().GetComponent<ResourceComponent>()->ReferenceCount(kAsset), 0);
}

TEST_F(LocalizationReadTest, MissingAndUnparsableAssetsReachTheFailureOrTheLog) {
  manager.ReadData(
      kAsset, nullptr,
      [&](const std::string&, const std::string& error, const std::any&) { outcome = error; });
  // Nothing was placed, so the failure callback has to run with the resource error in its message.
  RunUntil([&] { return !outcome.empty(); });
  EXPECT_NE(outcome.find("NotExist"), std::string::npos) << outcome;

  // The file now exists but its line has no '='. No failure callback is passed this time, so the
  // warning in the log is the sign that the read has ended.
  Place("broken line");
  bool finished = false;
  manager.ReadData(kAsset, [&](const std::string&, float, const std::any&) { finished = true; });
  RunUntil([&] {
    return world.log().Count(engine::LogType::Warning, {"UI.xml", "a line without '='"}) == 1;
  });
  EXPECT_FALSE(finished);
}

TEST_F(LocalizationReadTest, AReadOutlivedByItsManagerEndsQuietly) {
  Place("k=v");
  manager.ReadData(kAsset, [&](const std::string&, float, const std::any&) { outcome = "ran"; });
  // The manager goes while its read is still pending. The twenty frames give the load time to
  // finish, and the success callback must stay silent.
  world.engine().Destroy(manager, true);
  world.RunFrames(20);
  EXPECT_EQ(outcome, "");
}

}  // namespace
}  // namespace hearth::framework

/*
 * Tests the settings store on its own: a typed map from names to values that is held in memory and
 * written as JSON to one file. Setters touch memory alone and mark the store dirty; Save writes
 * the file and removes the mark; Load fills the store from the file. To show that a value reached
 * the disk, a test builds a second store on the same path and loads it. Three parameterized suites
 * run one body over a table each: round trips, type mismatches and unusable files. A captured log
 * shows what was reported and how often.
 */
#include "framework/core/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "framework/framework_test_world.h"

namespace hearth::framework {
namespace {

using engine::LogType;
using testing::FileNames;
using testing::LogCapture;
using testing::TempFolder;

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Attached before any test body runs, so the log also holds what the first store reports.
  SettingsStoreTest() { log.Attach(logger); }

  fs::path file() const { return folder.path() / "settings.json"; }
  fs::path corrupt() const { return folder.path() / "settings.json.corrupt"; }
  // Each call gives a store with no memory of earlier ones; the file is all they share.
  SettingsStore Store() { return SettingsStore(file(), logger); }
  // Goes around the store, so a test can plant text that the store would not write itself.
  void WriteRaw(const std::string& text) { engine::WriteFileAtomic(file(), text); }
  std::string ReadRaw(const fs::path& path) {
    return engine::ReadFileText(path).value_or("<none>");
  }

  TempFolder folder;
  engine::Logger logger{{}, false};
  LogCapture log;
};

// One value of each type as a setting, and what reading it back must give.
using Setting = std::variant<bool, int, float, std::string>;
struct RoundTrip {
  const char* name;
  std::string key;
  Setting value;
  // GoogleTest finds this by its name and prints the case name in failure messages in place of the
  // raw bytes of the struct.
  friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

void Put(SettingsStore& store, const std::string& key, const Setting& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The exact type picks the setter. if constexpr is needed because the lambda is compiled
        // once for each type, and a call such as SetInt with a string would not compile.
        if constexpr (std::is_same_v<T, bool>) store.SetBool(key, v);
        if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
        if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
        if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
      },
      value);
}

// Read back with a default that differs from the value, so a silent default shows.
void ExpectStored(const SettingsStore& store, const std::string& key, const Setting& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          EXPECT_EQ(store.GetBool(key, !v), v);
        }
        if constexpr (std::is_same_v<T, int>) {
          // The default is 1 unless the value itself is 1: a stored 0 is read with default 1, a
          // stored 1 with default 2. A getter that fell back to its default would fail either way.
          EXPECT_EQ(store.GetInt(key, v == 1 ? 2 : 1), v);
        }
        if constexpr (std::is_same_v<T, float>) {
          // Bit for bit: a float written out and read back must be the same float.
          EXPECT_EQ(store.GetFloat(key, v == 1.0f ? 2.0f : 1.0f), v);
        }
        if constexpr (std::is_same_v<T, std::string>) {
          // Appending a character gives a different string for every value, the empty one
          // included.
          EXPECT_EQ(store.GetString(key, v + "x"), v);
        }
      },
      value);
}

class SettingsRoundTripTest : public SettingsStoreTest,
                              public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SettingsRoundTripTest, ValueSurvivesSaveAndANewStore) {
  const RoundTrip& c = GetParam();
  {
    SettingsStore store = Store();
    ASSERT_TRUE(store.Load());
    Put(store, c.key, c.value);
    // Checked in memory first, so a failure here points at the setter or getter and not at the
    // file.
    ExpectStored(store, c.key, c.value);
    ASSERT_TRUE(store.Save());
  }
  SettingsStore next = Store();
  ASSERT_TRUE(next.Load());
  EXPECT_TRUE(next.HasSetting(c.key));
  ExpectStored(next, c.key, c.value);
  // A fallback to the default would log a warning, so a quiet log confirms that each value was
  // read as its own type.
  EXPECT_EQ(log.CountType(LogType::Error) + log.CountType(LogType::Warning), 0) << log.Dump();
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores. Strings are built as std::string because a bare literal could turn into
// a bool under older variant conversion rules. The floats include 0.1f, which has no exact binary
// form, and 1e-38f, which is below the smallest normal float and is lost if small values are
// flushed to zero.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsRoundTripTest,
    ::testing::Values(
        RoundTrip{"bool_true", "showprogress", true}, RoundTrip{"bool_false", "sound", false},
        RoundTrip{"int_zero", "level", 0}, RoundTrip{"int_negative", "offset", -17},
        RoundTrip{"int_max", "big", std::numeric_limits<int>::max()},
        RoundTrip{"int_min", "small", std::numeric_limits<int>::min()},
        RoundTrip{"float_fraction", "volume", 0.1f}, RoundTrip{"float_whole", "scale", 2.0f},
        RoundTrip{"float_negative", "pitch", -3.75f}, RoundTrip{"float_tiny", "epsilon", 1e-38f},
        RoundTrip{"float_huge", "far", std::numeric_limits<float>::max()},
        RoundTrip{"float_lowest", "near", std::numeric_limits<float>::lowest()},
        RoundTrip{"string_empty", "name", std::string()},
        RoundTrip{"string_plain", "Language", std::string("ChineseSimplified")},
        RoundTrip{"string_chinese", "昵称", std::string("勇者 🐉")},
        RoundTrip{"string_escapes", "path", std::string("a\"b\\c\nd\te/\x01")},
        RoundTrip{"string_json_like", "json", std::string(R"({"a": [1, null]})")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EverySettingOfAFileComesBackTogether) {
  SettingsStore store = Store();
  store.SetBool("b", true);
  store.SetInt("i", 12);
  store.SetFloat("f", 0.25f);
  store.SetString("s", "text");
  ASSERT_TRUE(store.Save());
  SettingsStore next = Store();
  ASSERT_TRUE(next.Load());
  // The names come back sorted, not in the order they were set: f was stored after i but is listed
  // before it.
  EXPECT_EQ(next.GetAllSettingNames(), (std::vector<std::string>{"b", "f", "i", "s"}));
  EXPECT_TRUE(next.GetBool("b"));
  EXPECT_EQ(next.GetInt("i"), 12);
  EXPECT_EQ(next.GetFloat("f"), 0.25f);
  EXPECT_EQ(next.GetString("s"), "text");
}

TEST_F(SettingsStoreTest, AbsentSettingsGiveTheDefaultQuietly) {
  SettingsStore store = Store();
  EXPECT_TRUE(store.Load()) << "no file yet is a fresh start, not an error";
  // Each getter is read twice: without a default it gives the zero value of its type, with one it
  // gives that default.
  EXPECT_FALSE(store.GetBool("x"));
  EXPECT_TRUE(store.GetBool("x", true));
  EXPECT_EQ(store.GetInt("x"), 0);
  EXPECT_EQ(store.GetInt("x", 5), 5);
  EXPECT_EQ(store.GetFloat("x"), 0.0f);
  EXPECT_EQ(store.GetFloat("x", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("x"), "");
  EXPECT_EQ(store.GetString("x", "d"), "d");
  EXPECT_FALSE(store.HasSetting("x"));
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

// A setting stored as one type and read as another: the default, and a warning naming the key.
struct Mismatch {
  const char* name;
  std::function<void(SettingsStore&)> store_it;
  // Returns true when the getter gave the default passed to it. Each default differs from what a
  // conversion of the stored value would give, so a silent conversion shows.
  std::function<bool(const SettingsStore&)> read_gives_default;
  friend void PrintTo(const Mismatch& c, std::ostream* os) { *os << c.name; }
};

class SettingsMismatchTest : public SettingsStoreTest,
                             public ::testing::WithParamInterface<Mismatch> {};

TEST_P(SettingsMismatchTest, GivesTheDefaultWithAWarning) {
  SettingsStore store = Store();
  GetParam().store_it(store);
  EXPECT_TRUE(GetParam().read_gives_default(store));
  // Exactly one warning, so a row may read the setting just once, and it has to use the name "key"
  // that is looked for here.
  EXPECT_EQ(log.Count(LogType::Warning, {"'key'", "default"}), 1) << log.Dump();
  EXPECT_TRUE(store.HasSetting("key")) << "the stored value is kept";
}

// Conversions are refused even where nothing would be lost: 2.0f read as an int gives 7, not 2,
// and the string "12" gives 7, not 12. The last row stores 4294967296, which is 2 to the power 32;
// cutting it down to 32 bits would give 0, but the default 7 is expected. An int read as a float
// is not in the table because that conversion is allowed.
INSTANTIATE_TEST_SUITE_P(
    Types, SettingsMismatchTest,
    ::testing::Values(Mismatch{"int_as_bool", [](auto& s) { s.SetInt("key", 1); },
                               [](const auto& s) { return s.GetBool("key", false) == false; }},
                      Mismatch{"string_as_bool", [](auto& s) { s.SetString("key", "true"); },
                               [](const auto& s) { return s.GetBool("key", false) == false; }},
                      Mismatch{"string_as_int", [](auto& s) { s.SetString("key", "12"); },
                               [](const auto& s) { return s.GetInt("key", 7) == 7; }},
                      Mismatch{"float_as_int", [](auto& s) { s.SetFloat("key", 2.0f); },
                               [](const auto& s) { return s.GetInt("key", 7) == 7; }},
                      Mismatch{"bool_as_int", [](auto& s) { s.SetBool("key", true); },
                               [](const auto& s) { return s.GetInt("key", 7) == 7; }},
                      Mismatch{"bool_as_float", [](auto& s) { s.SetBool("key", true); },
                               [](const auto& s) { return s.GetFloat("key", 0.5f) == 0.5f; }},
                      Mismatch{"string_as_float", [](auto& s) { s.SetString("key", "1.5"); },
                               [](const auto& s) { return s.GetFloat("key", 0.5f) == 0.5f; }},
                      Mismatch{"int_as_string", [](auto& s) { s.SetInt("key", 3); },
                               [](const auto& s) { return s.GetString("key", "d") == "d"; }},
                      Mismatch{"bool_as_string", [](auto& s) { s.SetBool("key", false); },
                               [](const auto& s) { return s.GetString("key", "d") == "d"; }},
                      Mismatch{"int_beyond_32_bits_as_int",
                               [](auto& s) { ASSERT_TRUE(s.FromJson(R"({"key": 4294967296})")); },
                               [](const auto& s) { return s.GetInt("key", 7) == 7; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, AnIntegerReadsAsAFloat) {
  SettingsStore store = Store();
  store.SetInt("key", 3);
  // The conversion goes one way: an int widens to a float without a warning, while a float read as
  // an int gives the default.
  EXPECT_EQ(store.GetFloat("key", 0.5f), 3.0f);
  ASSERT_TRUE(store.FromJson(R"({"key": 4})"));
  EXPECT_EQ(store.GetFloat("key"), 4.0f) << "a whole number written by hand in the file";
  EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

TEST_F(SettingsStoreTest, ChangesMarkTheStoreDirtyUntilSaved) {
  SettingsStore store = Store();
  EXPECT_FALSE(store.dirty());
  store.SetInt("a", 1);
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());
  // Taken after the save, as the mark against which the next two changes are compared.
  const std::uint64_t saved_revision = store.revision();
  store.SetInt("a", 1);
  EXPECT_FALSE(store.dirty()) << "the same value again is no change";
  EXPECT_EQ(store.revision(), saved_revision);
  // The text "1" replaces the number 1. Type and value are both compared, so this counts as a
  // change and raises the revision.
  store.SetString("a", "1");
  EXPECT_TRUE(store.dirty()) << "another type is a change";
  EXPECT_GT(store.revision(), saved_revision);
  ASSERT_TRUE(store.Save());
  // Removing a name that is not there returns false and must not cause a needless write.
  EXPECT_FALSE(store.RemoveSetting("missing"));
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(store.RemoveSetting("a"));
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.Save());
  store.RemoveAllSettings();
  EXPECT_FALSE(store.dirty()) << "removing from an empty store is no change";
}

TEST_F(SettingsStoreTest, RemovedSettingsStayRemovedInTheFile) {
  SettingsStore store = Store();
  store.SetInt("keep", 1);
  store.SetInt("drop", 2);
  // Shares its beginning with "drop", so it shows that removal matches the whole name.
  store.SetInt("drop2", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(store.RemoveSetting("drop"));
  ASSERT_TRUE(store.Save());
  {
    SettingsStore next = Store();
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.GetAllSettingNames(), (std::vector<std::string>{"drop2", "keep"}));
  }
  store.RemoveAllSettings();
  EXPECT_EQ(store.Count(), 0u);
  // An empty store still has to write its file. If this save were skipped, the next store would
  // find "drop2" and "keep" again.
  ASSERT_TRUE(store.Save());
  SettingsStore next = Store();
  ASSERT_TRUE(next.Load());
  EXPECT_EQ(next.Count(), 0u);
}

TEST_F(SettingsStoreTest, SaveReplacesTheFileAndLeavesNoTemporaryFiles) {
  SettingsStore store = Store();
  store.SetString("first", "1");
  ASSERT_TRUE(store.Save());
  // The second save meets an existing file, so this one has to replace it and not just create it.
  store.SetString("second", "2");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileNames(folder.path()), (std::vector<std::string>{"settings.json"}));
  SettingsStore parsed = Store();
  // FromJson takes the text directly, so this checks the bytes on disk without going through Load.
  EXPECT_TRUE(parsed.FromJson(ReadRaw(file()))) << "the file is the whole JSON form";
  EXPECT_EQ(parsed.GetString("second"), "2");
}

TEST_F(SettingsStoreTest, SaveCreatesMissingFolders) {
  // Two levels of folders are missing, not just the last one.
  SettingsStore store(folder.path() / "a" / "b" / "settings.json", logger);
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::exists(folder.path() / "a" / "b" / "settings.json"));
}

// Files that cannot be used as they are. Each one is reported naming the file and the problem
// (the field, where one is at fault), kept byte for byte as "<file>.corrupt", and the store
// starts from defaults; the next save writes a good file beside the kept one.
struct BadFile {
  const char* name;
  std::string content;
  std::string problem;  // a fragment of the error line
  friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

class SettingsBadFileTest : public SettingsStoreTest,
                            public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsBadFileTest, IsReportedKeptAsideAndReplacedByDefaults) {
  const BadFile& c = GetParam();
  WriteRaw(c.content);
  SettingsStore store = Store();
  // Set before the load to show that a failed Load also drops what was in memory: Count is 0
  // afterwards.
  store.SetInt("unsaved", 1);
  EXPECT_FALSE(store.Load());

  // The path and the problem must stand in the same line. The path of the kept file begins with
  // the path of the original, so one line can satisfy both this count and the next.
  EXPECT_EQ(log.Count(LogType::Error, {file().string(), c.problem}), 1) << log.Dump();
  EXPECT_EQ(log.Count(LogType::Error, {corrupt().string()}), 1) << "says where it was kept";
  // The bad file is moved, not copied, which leaves the name free for the next save.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(ReadRaw(corrupt()), c.content);
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.GetInt("volume", 8), 8);

  store.SetInt("volume", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadRaw(corrupt()), c.content) << "a later save does not touch the kept file";
  EXPECT_EQ(FileNames(folder.path()),
            (std::vector<std::string>{"settings.json", "settings.json.corrupt"}));
  SettingsStore next = Store();
  EXPECT_TRUE(next.Load());
  EXPECT_EQ(next.GetInt("volume"), 3);
}

// Three groups: text that does not parse, JSON whose top level is not an object, and objects with
// a field that is no bool, number or string. One bad field condemns the file even beside good
// ones. The binary case passes its length because a plain literal would end at the leading zero
// byte and become an empty file. The odd name has to appear in the error as it reads, with its
// quotes unescaped.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsBadFileTest,
    ::testing::Values(
        BadFile{"empty_file", "", "not valid JSON"},
        BadFile{"whitespace_only", "  \n\t", "not valid JSON"},
        BadFile{"truncated", R"({"volume": 0.5, "Language": "Eng)", "not valid JSON"},
        BadFile{"missing_brace", R"({"volume": 0.5)", "not valid JSON"},
        BadFile{"not_json", "volume=0.5\n", "not valid JSON"},
        BadFile{"trailing_garbage", R"({"volume": 1} {"x": 2})", "not valid JSON"},
        BadFile{"number_too_big", R"({"volume": 1e999})", "not valid JSON"},
        BadFile{"binary", std::string("\x00\xff\xfe{", 4), "not valid JSON"},
        BadFile{"top_level_array", "[1, 2]", "expected a JSON object"},
        BadFile{"top_level_string", R"("settings")", "expected a JSON object"},
        BadFile{"top_level_null", "null", "expected a JSON object"},
        BadFile{"field_array", R"({"Language": "English", "volume": [1, 2]})", "field 'volume'"},
        BadFile{"field_object", R"({"volume": {"value": 1}, "z": 1})", "field 'volume'"},
        BadFile{"field_null", R"({"a": true, "volume": null})", "field 'volume'"},
        BadFile{"field_empty_array", R"({"volume": []})", "field 'volume'"},
        BadFile{"field_with_odd_name", R"({"vol \"x\" 音量": null})", "field 'vol \"x\" 音量'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, AFailedParseChangesNothing) {
  SettingsStore store = Store();
  store.SetInt("keep", 4);
  // "a" is valid and comes before the bad "b", but it must not be taken: a parse applies as a
  // whole or not at all.
  const auto problem = store.FromJson(R"({"a": 1, "b": [2]})");
  ASSERT_FALSE(problem.has_value());
  EXPECT_NE(problem.error().find("field 'b'"), std::string::npos) << problem.error();
  EXPECT_EQ(store.GetAllSettingNames(), (std::vector<std::string>{"keep"}));
}

TEST_F(SettingsStoreTest, UnwritableFolderIsReportedAndTheValuesStay) {
  // The folder is a regular file, so nothing can be created in it (whoever runs the test).
  const fs::path blocker = folder.path() / "blocker";
  engine::WriteFileAtomic(blocker, "not a folder");
  SettingsStore store(blocker / "settings.json", logger);
  EXPECT_TRUE(store.Load()) << "nothing there to read is a fresh start";
  store.SetInt("level", 9);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count(LogType::Error, {"settings not saved", (blocker / "settings.json").string()}),
            1)
      << log.Dump();
  // The dirty mark survives a failed save, so a later Save still knows there is something to
  // write.
  EXPECT_TRUE(store.dirty()) << "still to be saved";
  EXPECT_EQ(store.GetInt("level"), 9);
  EXPECT_EQ(FileNames(folder.path()), (std::vector<std::string>{"blocker"}));
}

TEST_F(SettingsStoreTest, FileInTheWayOfTheSaveLeavesNoTemporaryFile) {
  // A folder where the file should be: the replacing rename fails after the temporary was made.
  fs::create_directories(file());
  SettingsStore store = Store();
  store.SetInt("level", 9);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count(LogType::Error, {"settings not saved"}), 1) << log.Dump();
  // This one entry is the folder made above, so anything more would be a leftover temporary.
  EXPECT_EQ(FileNames(folder.path()), (std::vector<std::string>{"settings.json"}));
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(SettingsStoreTest, UnreadableFileIsReportedNotThrown) {
  // A folder under the file's name exists but cannot be read as a file, which sets this apart from
  // the missing file that counts as a fresh start.
  fs::create_directories(file());
  SettingsStore store = Store();
  // Starts as true, so the check below passes only if Load really returned false.
  bool loaded = true;
  ASSERT_NO_THROW(loaded = store.Load());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(log.Count(LogType::Error, {file().string()}), 1) << log.Dump();
  EXPECT_EQ(store.Count(), 0u);
}

TEST_F(SettingsStoreTest, NonFiniteFloatsStillWriteAValidFile) {
  SettingsStore store = Store();
  // JSON has no notation for NaN or infinity, so writing them as they are would make the whole
  // file unreadable at the next load.
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("inf", std::numeric_limits<float>::infinity());
  store.SetInt("after", 1);
  ASSERT_TRUE(store.Save());
  SettingsStore next = Store();
  ASSERT_TRUE(next.Load()) << ReadRaw(file());
  // Only a finite result is required: the default 1.0f passes, and so does any finite number
  // written in its place.
  EXPECT_TRUE(std::isfinite(next.GetFloat("nan", 1.0f)));
  EXPECT_TRUE(std::isfinite(next.GetFloat("inf", 1.0f)));
  // An ordinary setting in the same file must not be lost because of the other two.
  EXPECT_EQ(next.GetInt("after"), 1);
}

}  // namespace
}  // namespace hearth::framework

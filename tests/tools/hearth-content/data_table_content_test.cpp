// Data tables in built content: the content build reads every ".txt" under DataTables/ with the
// player's reader, so a bad cell fails the build naming the file, the line and the column; a good
// table ships in a pack and the data-table manager loads it from the package folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/data_table/data_table_component.h"
#include "framework/data_table/data_table_events.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"

namespace hearth::tools {
namespace {

using ::testing::HasSubstr;

const std::string kTableRoot = "Assets/Game/BuildResources/";

// Every test gets its own temporary folder holding a signing key, a script, one good table and
// build.json. A test adds or overwrites sources and then builds, so anything wrong in the tables
// comes from that test alone.
class DataTableContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyFile::Generate(dir.path() / "keys/content.key", false);
    Source("Lua/main.lua", "print('main')");
    // A "#" line, then a row of column names, a row of types and the data rows, with tabs between
    // cells. The first monster has a non-ASCII name, so the loading test also checks that the text
    // survives packing unchanged.
    Source("DataTables/Monster.txt",
           "# monsters\nId\tName\tStrength\nint\tstring\tint\n1\t史莱姆\t10\n2\tGoblin\t25\n");
    engine::WriteFileAtomic(dir.path() / "build.json",
                            R"({"headerName": "TABLELUA", "keyText": "table-key-16char",
                                "platforms": ["and"], "appVersion": "1.0.0",
                                "signingKeyFile": "keys/content.key",
                                "updateUrl": "http://cdn.invalid/game"})");
  }
  void Source(const std::string& below, const std::string& text) {
    engine::WriteFileAtomic(dir.path() / "game" / kTableRoot / below, text);
  }
  BuildReport Build() {
    return ContentBuilder(dir.path() / "game", BuildConfig::Load(dir.path() / "build.json"), out())
        .Build();
  }
  // The build's error message, or "built".
  std::string BuildError() {
    // Only a build error becomes text; another exception escapes and fails the test. The type
    // needs its tools:: prefix because this method has the same name and hides it inside the
    // class.
    try {
      Build();
      return "built";
    } catch (const tools::BuildError& e) {
      return e.what();
    }
  }
  std::filesystem::path out() const { return dir.path() / "out"; }

  framework::testing::TempFolder dir;
};

TEST_F(DataTableContentTest, ABuiltTableLoadsFromThePackageFolder) {
  Build();
  // The pool is static and outlives a single world, so it is emptied before and after the test to
  // keep references from crossing between tests.
  framework::ReferencePool::ClearAll();
  framework::testing::TestWorld w;
  framework::RegisterComponentTypes(w.engine().factories());
  auto& bus = w.Add<framework::EventComponent>();
  auto& resources = w.Add<framework::ResourceComponent>();
  // The mode and both paths are set before InitResources, which works from them. Loading starts
  // only once its callback has fired.
  resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Package);
  resources.m_ReadOnlyPath = (out() / ContentBuilder::kPackageFolder).string();
  resources.m_ReadWritePath = (dir.path() / "device").string();
  auto& tables = w.Add<framework::DataTableComponent>();
  bool ready = false;
  resources.InitResources([&] { ready = true; });
  ASSERT_TRUE(w.RunUntil([&] { return ready; }));

  // Empty means that no event has arrived yet. Success stores "loaded" and failure stores the
  // error message, so a failed load shows its reason in the ASSERT_EQ below.
  std::string outcome;
  bus.Subscribe(framework::LoadDataTableSuccessEventArgs::EventId(),
                framework::EventHandler(
                    [&](engine::Object*, framework::GameEventArgs&) { outcome = "loaded"; }));
  bus.Subscribe(framework::LoadDataTableFailureEventArgs::EventId(),
                framework::EventHandler([&](engine::Object*, framework::GameEventArgs& a) {
                  outcome = static_cast<framework::LoadDataTableFailureEventArgs&>(a).ErrorMessage;
                }));
  tables.LoadDataTable("Monster", kTableRoot + "DataTables/Monster.txt");
  ASSERT_TRUE(w.RunUntil([&] { return !outcome.empty(); }));
  ASSERT_EQ(outcome, "loaded");
  const auto monster = tables.GetDataTable("Monster");
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->Count(), 2);
  // Rows are fetched by their id, columns by an index from 0: Id is 0, Name 1 and Strength 2.
  EXPECT_EQ(monster->GetDataRow(1)->GetString(1), "史莱姆");
  EXPECT_EQ(monster->GetDataRow(2)->GetInt(2), 25);
  w.DestroyEngine();
  framework::ReferencePool::ClearAll();
}

TEST_F(DataTableContentTest, ABadTableFailsTheBuildNamingTheFileLineAndColumn) {
  Source("DataTables/Item.txt",
         "Id\tName\tPrice\nint\tstring\tint\n1\tSword\t100\n2\tShield\tcheap\n");
  const std::string error = BuildError();
  EXPECT_THAT(error,
              HasSubstr("DataTables/Item.txt: line 4, column 3 (Price): \"cheap\" is not an int"));
  EXPECT_THAT(error, HasSubstr((dir.path() / "game").string()));
}

TEST_F(DataTableContentTest, OnlyTextsUnderTheTablesFolderAreRead) {
  // The same broken text elsewhere is just text.
  Source("Config/notes.txt", "Id\tName\nint\tstring\n1\n");
  // Each file misses one condition: notes.txt has the extension but not the folder, readme.md the
  // folder but not the extension. Their data row has one cell for two columns.
  Source("DataTables/readme.md", "Id\tName\nint\tstring\n1\n");
  EXPECT_EQ(BuildError(), "built");
}

}  // namespace
}  // namespace hearth::tools

// The data-table manager: tables loaded through the resource manager with their events (the
// asset given back once read), refused and failed loads that leave no table, a load cancelled by
// DestroyDataTable, and tables read from bytes at hand.
#include "framework/data_table/data_table_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/data_table/data_table_events.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs a data-table component with an event bus and an editor-mode resource component over a
// temporary file tree. A test writes an asset, starts a load and runs frames until it settles,
// while the bus handlers note each outcome as a short string in events and each error message in
// failures. Results are judged by those two lists, by whether a name is held or loading, and by
// the resource manager's counts. CreateDataTable takes no part in this waiting: it parses given
// text and returns the table or the error directly.
constexpr const char* kMonsterAsset = "Assets/Game/BuildResources/DataTables/Monster.txt";
// Tab-separated: a line of names, a line of types, then the rows with ids 1 and 2. The first name
// is not ASCII, so a load also has to keep UTF-8 intact.
constexpr const char* kMonsterText =
    "Id\tName\tStrength\nint\tstring\tint\n1\t史莱姆\t10\n2\tGoblin\t25\n";

class DataTableComponentTest : public ::testing::Test {
 protected:
  DataTableComponentTest() {
    ReferencePool::ClearAll();
    RegisterComponentTypes(w.engine().factories());
    bus = &w.Add<EventComponent>();
    resources = &w.Add<ResourceComponent>();
    resources->m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    // This is the folder Write fills, so an asset path given to both leads to the same file.
    resources->m_EditorAssetRoot = (w.root() / "tree").string();
    tables = &w.Add<DataTableComponent>();
    // The static_cast in each handler relies on the id it is subscribed to: only that class may
    // arrive under it.
    bus->Subscribe(LoadDataTableSuccessEventArgs::EventId(),
                   EventHandler([this](engine::Object*, GameEventArgs& a) {
                     auto& e = static_cast<LoadDataTableSuccessEventArgs&>(a);
                     events.push_back("loaded:" + e.DataTableName + ":" + e.DataTableAssetName +
                                      ":" + TextOf(e.UserData));
                   }));
    bus->Subscribe(LoadDataTableFailureEventArgs::EventId(),
                   EventHandler([this](engine::Object*, GameEventArgs& a) {
                     auto& e = static_cast<LoadDataTableFailureEventArgs&>(a);
                     events.push_back("failed:" + e.DataTableName + ":" + TextOf(e.UserData));
                     failures.push_back(e.ErrorMessage);
                   }));
  }
  // The destructor body runs before the members go, so the pool is emptied while the world still
  // exists.
  ~DataTableComponentTest() override { ReferencePool::ClearAll(); }

  void Write(const std::string& asset, const std::string& text) {
    engine::WriteFileAtomic(w.root() / "tree" / asset, text);
  }
  // The pending count does not tell whether an event has been delivered, so both are waited for.
  // One event is enough here; a test that expects several waits on the size of the list instead.
  bool Settle() {
    return w.RunUntil([&] { return resources->pending_load_count() == 0 && !events.empty(); });
  }

  // Declared first and so destroyed last; the three pointers below refer to components it holds.
  TestWorld w;
  EventComponent* bus = nullptr;
  ResourceComponent* resources = nullptr;
  DataTableComponent* tables = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> failures;
};

TEST_F(DataTableComponentTest, ALoadedTableIsHeldByNameAndItsAssetGivenBack) {
  Write(kMonsterAsset, kMonsterText);
  tables->LoadDataTable("Monster", kMonsterAsset, std::string("u"));
  // The call only starts the load: the name is loading and not yet held until frames have run.
  EXPECT_TRUE(tables->IsLoadingDataTable("Monster"));
  EXPECT_FALSE(tables->HasDataTable("Monster"));
  ASSERT_TRUE(Settle());

  EXPECT_THAT(events, ElementsAre(std::string("loaded:Monster:") + kMonsterAsset + ":u"));
  EXPECT_FALSE(tables->IsLoadingDataTable("Monster"));
  ASSERT_TRUE(tables->HasDataTable("Monster"));
  const auto monster = tables->GetDataTable("Monster");
  EXPECT_EQ(monster->Count(), 2);
  EXPECT_EQ(monster->GetDataRow(1)->GetString(1), "史莱姆");
  EXPECT_EQ(monster->GetDataRow(2)->GetInt(2), 25);
  // The table keeps what it read; the resource manager holds nothing for it.
  EXPECT_EQ(resources->ReferenceCount(kMonsterAsset), 0);
  EXPECT_EQ(resources->loaded_asset_count(), 0u);
}

TEST_F(DataTableComponentTest, FailedLoadsFireTheFailureAndLeaveNoTable) {
  Write("Assets/Game/BuildResources/DataTables/Bad.txt", "Id\tName\nint\tstring\n1\tA\n1\tB\n");
  tables->LoadDataTable("Missing", "Assets/Game/BuildResources/DataTables/None.txt",
                        std::string("m"));
  tables->LoadDataTable("Bad", "Assets/Game/BuildResources/DataTables/Bad.txt", std::string("b"));
  // An empty name does not throw but is reported by event like the other failures; "failed::e" has
  // nothing between its colons.
  tables->LoadDataTable("", kMonsterAsset, std::string("e"));
  // The order in which the three fail is not part of the check, hence the unordered match and the
  // messages joined into one string.
  ASSERT_TRUE(w.RunUntil([&] { return events.size() == 3; }));

  EXPECT_THAT(events,
              ::testing::UnorderedElementsAre("failed:Missing:m", "failed:Bad:b", "failed::e"));
  EXPECT_EQ(tables->Count(), 0);
  EXPECT_FALSE(tables->HasDataTable("Bad"));
  EXPECT_FALSE(tables->IsLoadingDataTable("Bad"));
  std::string all;
  for (const std::string& f : failures) all += f + "\n";
  EXPECT_THAT(all, HasSubstr("None.txt"));
  EXPECT_THAT(all, HasSubstr("Assets/Game/BuildResources/DataTables/Bad.txt: line 4, column 1 "
                             "(Id): the id 1 is taken by line 3"));
  EXPECT_THAT(all, HasSubstr("the data table name is empty"));
  // Bad.txt was read before its content was refused, so its asset has to be given back on this
  // path too.
  EXPECT_EQ(resources->loaded_asset_count(), 0u);
}

TEST_F(DataTableComponentTest, ANameInUseIsRefusedWhileHeldOrLoading) {
  Write(kMonsterAsset, kMonsterText);
  tables->LoadDataTable("Monster", kMonsterAsset);
  // CreateDataTable returns its refusal, while a refused LoadDataTable fires the failure event.
  EXPECT_THAT(tables->CreateDataTable("Monster", kMonsterText).error(), HasSubstr("is loading"));
  tables->LoadDataTable("Monster", kMonsterAsset, std::string("second"));
  ASSERT_TRUE(w.RunUntil([&] { return tables->HasDataTable("Monster"); }));
  // The second request fails first and leaves the running load alone. That load was started
  // without user data, which shows as "-".
  EXPECT_THAT(events, ElementsAre("failed:Monster:second",
                                  "loaded:Monster:" + std::string(kMonsterAsset) + ":-"));
  EXPECT_THAT(tables->CreateDataTable("Monster", kMonsterText).error(),
              HasSubstr("a data table named 'Monster' exists already"));
  EXPECT_EQ(tables->Count(), 1);
}

TEST_F(DataTableComponentTest, DestroyingALoadingTableCancelsIt) {
  Write(kMonsterAsset, kMonsterText);
  tables->LoadDataTable("Monster", kMonsterAsset, std::string("u"));
  // A table still loading counts as something to destroy, so this returns true; the same call at
  // the end finds nothing and returns false.
  EXPECT_TRUE(tables->DestroyDataTable("Monster"));
  ASSERT_TRUE(w.RunUntil([&] { return resources->pending_load_count() == 0; }));
  // The extra frames give a late success event time to show up, so the exact match below also
  // proves that none comes.
  w.RunFrames(2);
  EXPECT_THAT(events, ElementsAre("failed:Monster:u"));
  EXPECT_THAT(failures, ElementsAre(HasSubstr("cancelled")));
  EXPECT_FALSE(tables->HasDataTable("Monster"));
  EXPECT_EQ(resources->loaded_asset_count(), 0u);
  EXPECT_FALSE(tables->DestroyDataTable("Monster"));
}

TEST_F(DataTableComponentTest, TablesFromBytesAreKeptInCreationOrder) {
  auto monster = tables->CreateDataTable("Monster", kMonsterText);
  ASSERT_TRUE(monster) << monster.error();
  // The id column alone makes a valid table.
  ASSERT_TRUE(tables->CreateDataTable("Item", "Id\nint\n5\n"));
  const auto bad = tables->CreateDataTable("Broken", "Id\tA\nint\tint\n1\n");
  ASSERT_FALSE(bad);
  // Without a source the table's name stands for the file.
  EXPECT_EQ(bad.error(), "Broken: line 3, column 2 (A): missing cell (the line has 1 of 2 cells)");
  // The third argument replaces the table's name at the head of the message.
  EXPECT_THAT(tables->CreateDataTable("Named", "x", "Tables/Named.txt").error(),
              HasSubstr("Tables/Named.txt: line 1"));

  // The two refused texts left nothing behind, and their names are not held.
  EXPECT_EQ(tables->Count(), 2);
  const auto all = tables->GetAllDataTables();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->Name(), "Monster");
  EXPECT_EQ(all[1]->Name(), "Item");
  EXPECT_EQ(tables->GetDataTable("Broken"), nullptr);
  EXPECT_EQ(tables->GetDataTable("Nothing"), nullptr);

  // A holder keeps its table readable after the manager lets it go.
  const auto held = *monster;
  EXPECT_TRUE(tables->DestroyDataTable("Monster"));
  EXPECT_FALSE(tables->HasDataTable("Monster"));
  EXPECT_EQ(tables->Count(), 1);
  EXPECT_EQ(held->GetDataRow(2)->GetString(1), "Goblin");
  // The name is free again even though held still keeps the old table alive.
  EXPECT_TRUE(tables->CreateDataTable("Monster", kMonsterText));
}

TEST_F(DataTableComponentTest, TheDemosMonsterTableLoads) {
  // Moves the asset root to the demo folder of the source tree, so its real file is read. This has
  // to happen before the load starts.
  resources->m_EditorAssetRoot = std::string(HEARTH_SOURCE_DIR) + "/demo";
  tables->LoadDataTable("Monster", kMonsterAsset);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(tables->HasDataTable("Monster")) << ::testing::PrintToString(failures);
  const auto monster = tables->GetDataTable("Monster");
  // Only a lower bound is checked and columns are found by name, so the demo table may gain rows
  // and columns; the row with id 1 must keep its name.
  EXPECT_GE(monster->Count(), 3);
  ASSERT_TRUE(monster->ColumnIndex("Name") && monster->ColumnIndex("Strength"));
  EXPECT_EQ(monster->GetDataRow(1)->GetString(*monster->ColumnIndex("Name")), "史莱姆");
}

}  // namespace
}  // namespace hearth::framework::testing

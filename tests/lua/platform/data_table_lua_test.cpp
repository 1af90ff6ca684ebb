// The data-table manager from scripts: tables read from text and loaded as assets (with their
// events and the user data a script gave), rows whose fields are the typed column values and
// that refuse writes, lookups, filters and the manager's refusals.
#include <chrono>
#include <string>
#include <thread>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/data_table/data_table_component.h"
#include "framework/resource/resource_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Runs the table manager over real files: the constructor writes them under the test folder, and
// scripts then load them by asset path.
class LuaPlatformDataTableTest : public PlatformTest {
 protected:
  LuaPlatformDataTableTest() {
    engine::SceneObject& framework = engine().CreateObject("Framework");
    auto& bus = framework.AddComponent<framework::EventComponent>();
    resources_ = &framework.AddComponent<framework::ResourceComponent>();
    // Editor mode with this root makes an asset path such as 'Assets/Game/...' resolve to a file
    // below tree, so both settings are in place before anything loads.
    resources_->m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    resources_->m_EditorAssetRoot = (folder_.path() / "tree").string();
    tables_ = &framework.AddComponent<framework::DataTableComponent>();
    // The file starts with a byte order mark and a comment line, then gives column names, column
    // types and the rows. Ids run 1, 3, 2 so that file order and id order differ. Goblin has no
    // Drops and Bat no Tags, which must read as empty lists, and Tint is written as three numbers,
    // as hex and as four numbers.
    engine::WriteFileAtomic(
        folder_.path() / "tree" / "Assets/Game/BuildResources/DataTables/Monster.txt",
        "\xEF\xBB\xBF# monsters\n"
        "Id\tName\tStrength\tSpeed\tBoss\tHome\tTint\tDrops\tTags\n"
        "int\tstring\tint\tfloat\tbool\tvector3\tcolor\tint[]\tstring[]\n"
        "1\t史莱姆\t10\t1.5\tfalse\t1,2,3\t1,0,0\t4,5\tgreen,small\n"
        "3\tGoblin\t25\t2\ttrue\t0,0,0\t#00FF00\t\tcave\n"
        "2\tBat\t5\t3.25\tfalse\t0,1,0\t0,0,1,0.5\t6\t\n");
    engine::WriteFileAtomic(
        folder_.path() / "tree" / "Assets/Game/BuildResources/DataTables/Bad.txt",
        "Id\tName\nint\tstring\n1\n");
    SetGlobal("DataTable", tables_);
    SetGlobal("Event", &bus);
    // The handlers are in place before a test loads anything. The success handler indexes
    // e.UserData, so a load that succeeds must be given a table, as Monster's is; Bad has none but
    // ends in the failure handler.
    Exec(R"(
      seen = {}
      Event:Subscribe(LoadDataTableSuccessEventArgs.EventId, function(sender, e)
        seen[#seen + 1] = 'loaded ' .. e.DataTableName .. ' ' .. tostring(e.UserData.tag) ..
          ' ' .. tostring(rawequal(sender, DataTable))
      end)
      Event:Subscribe(LoadDataTableFailureEventArgs.EventId, function(sender, e)
        seen[#seen + 1] = 'failed ' .. e.DataTableName .. ': ' .. e.ErrorMessage
      end)
    )");
  }
  // Empties the shared pool so that event arguments from this test are not carried into the next.
  ~LuaPlatformDataTableTest() override { framework::ReferencePool::ClearAll(); }

  // Frames until nothing loads, then one for the bus; bounded in wall-clock time.
  void Settle() {
    // A steady clock is used so that changes to the system time cannot stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (resources_->pending_load_count() > 0 && std::chrono::steady_clock::now() < deadline) {
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // These frames run even when the deadline has passed; the loop then just ends, and the test's
    // own expectations report the load that did not finish.
    RunFrames(2);
  }

  // Both pointers are borrowed from components on the Framework object and are not deleted here.
  framework::ResourceComponent* resources_ = nullptr;
  framework::DataTableComponent* tables_ = nullptr;
};

TEST_F(LuaPlatformDataTableTest, ALoadedTableGivesTypedReadOnlyRows) {
  Exec(R"(
    DataTable:LoadDataTable('Monster', 'Assets/Game/BuildResources/DataTables/Monster.txt', { tag = 'm' })
    DataTable:LoadDataTable('Bad', 'Assets/Game/BuildResources/DataTables/Bad.txt')
  )");
  // This has to come before Settle: no frame has run since the request, so the load is still open.
  EXPECT_EQ(Eval("return DataTable:IsLoadingDataTable('Monster')"), "true");
  Settle();
  // The doubled backslash reaches Lua as an escape, so the entries are joined by a real line
  // break.
  EXPECT_EQ(Eval("return table.concat(seen, '\\n')"),
            "loaded Monster m true\n"
            "failed Bad: LoadDataTable: Assets/Game/BuildResources/DataTables/Bad.txt: line 3, "
            "column 2 (Name): missing cell (the line has 1 of 2 cells)");
  // Without local, t and slime become globals and stay reachable from the separate chunks below.
  Exec("t = DataTable:GetDataTable('Monster') slime = t:GetDataRow(1)");
  // Numbers are joined without separators: the hex colour #00FF00 reads 0.0, 1.0, 0.0 and a
  // default alpha of 1.0, giving '0.01.00.01.0'. The filter keeps Strength 10 and 25, so two rows
  // remain and the second is Goblin. The highest id is Goblin's 3, though Bat is last in the file.
  // Bad left no table behind, so the manager counts one.
  static constexpr Case kCases[] = {
      {"table", "return t.Name .. ' ' .. t.Count .. ' ' .. t.ColumnCount", "Monster 3 9"},
      {"columns", "return table.concat(t.ColumnNames, ',')",
       "Id,Name,Strength,Speed,Boss,Home,Tint,Drops,Tags"},
      {"types", "return table.concat(t.ColumnTypes, ',')",
       "int,string,int,float,bool,vector3,color,int[],string[]"},
      {"string", "return slime.Name", "史莱姆"},
      {"int", "return math.type(slime.Strength) .. slime.Strength", "integer10"},
      {"float", "return slime.Speed", "1.5"},
      {"bool", "return t:GetDataRow(3).Boss", "true"},
      {"vector3", "return slime.Home.x + slime.Home.y + slime.Home.z", "6.0"},
      {"color", "local c = t:GetDataRow(3).Tint return c.r .. c.g .. c.b .. c.a", "0.01.00.01.0"},
      {"int list", "return table.concat(slime.Drops, ',') .. ' ' .. #t:GetDataRow(3).Drops",
       "4,5 0"},
      {"string list", "return table.concat(slime.Tags, '+') .. ' ' .. #t:GetDataRow(2).Tags",
       "green+small 0"},
      {"no such column", "return slime.Nothing", "nil"},
      {"missing row", "return t:GetDataRow(99)", "nil"},
      {"has row", "return tostring(t:HasDataRow(2)) .. tostring(t:HasDataRow(4))", "truefalse"},
      {"all rows in file order",
       "local ids = {} for _, r in ipairs(t:GetAllDataRows()) do ids[#ids + 1] = r.Id end "
       "return table.concat(ids, ',')",
       "1,3,2"},
      {"filtered",
       "local rows = t:GetDataRows(function(r) return r.Strength >= 10 end) "
       "return #rows .. rows[2].Name",
       "2Goblin"},
      {"min and max", "return t.MinIdDataRow.Name .. t.MaxIdDataRow.Name", "史莱姆Goblin"},
      {"rows compare by value", "return t:GetDataRow(1) == slime", "true"},
      {"tostring", "return tostring(slime)", "DataRow(Monster #1)"},
      {"manager", "return DataTable.Count .. tostring(DataTable:HasDataTable('Bad'))", "1false"},
      {"all tables", "return DataTable:GetAllDataTables()[1].Name", "Monster"},
  };
  ExpectCases(kCases);
  static constexpr Case kErrors[] = {
      {"write a column", "slime.Strength = 99", "rows of data table 'Monster' are read-only"},
      {"write a new field", "slime.Extra = 1", "read-only (setting 'Extra')"},
      {"predicate raises", "t:GetDataRows(function(r) error('boom') end)", "boom"},
  };
  ExpectErrors(kErrors);
  // The refused write must also have left the stored value alone.
  EXPECT_EQ(Eval("return slime.Strength"), "10");
}

TEST_F(LuaPlatformDataTableTest, TablesFromTextAndTheirRefusals) {
  // The cases build on each other: Item is created, its name is refused a second time, and it is
  // destroyed while a script still holds row 7, whose Price must stay readable. Only then can
  // destroying it again return false. The price 9000000000 is above 2147483647, so it would not
  // fit a 32-bit int.
  static constexpr Case kCases[] = {
      {"create",
       "local t = DataTable:CreateDataTable('Item', 'Id\\tPrice\\nint\\tlong\\n7\\t9000000000\\n') "
       "return t:GetDataRow(7).Price",
       "9000000000"},
      {"taken name", "return DataTable:CreateDataTable('Item', 'Id\\nint\\n')", "nil"},
      {"bad text", "return DataTable:CreateDataTable('Broken', 'Id\\tA\\nint\\tint\\n1\\tx\\n')",
       "nil"},
      {"missing table", "return DataTable:GetDataTable('Broken')", "nil"},
      {"row outlives its table",
       "local row = DataTable:GetDataTable('Item'):GetDataRow(7) "
       "return tostring(DataTable:DestroyDataTable('Item')) .. ' ' .. row.Price .. ' ' .. "
       "tostring(DataTable:HasDataTable('Item'))",
       "true 9000000000 false"},
      {"destroy unknown", "return DataTable:DestroyDataTable('Item')", "false"},
      {"empty table",
       "local t = DataTable:CreateDataTable('Empty', 'Id\\nint\\n') "
       "return tostring(t.MinIdDataRow) .. #t:GetAllDataRows()",
       "nil0"},
  };
  ExpectCases(kCases);
  // A refused creation gives the script nil and logs the reason once, rather than raising.
  EXPECT_EQ(
      Logged(engine::LogType::Error, "CreateDataTable: a data table named 'Item' exists already"),
      1);
  EXPECT_EQ(Logged(engine::LogType::Error, "Broken: line 3, column 2 (A): \"x\" is not an int"), 1);
}

}  // namespace
}  // namespace hearth::lua::platform::testing

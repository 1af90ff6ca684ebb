// The data-table manager for scripts: DataTableComponent, DataTable, DataRow and the load events.
// A row is a read-only value whose fields are its table's column names, each read as its typed
// Lua value (integers, numbers, booleans, strings, Vector2, Vector3, Color, arrays of integers
// or strings); a name that is no column reads nil. A row keeps its table alive.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/data_table/data_table_component.h"
#include "framework/data_table/data_table_events.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/stack.h"
#include "lua/state.h"

namespace hearth::lua::platform {

// A row as scripts hold it.
struct ScriptDataRow {
  std::shared_ptr<const framework::DataTable> table;
  int index = 0;

  framework::DataRow Row() const { return framework::DataRow(*table, index); }
  bool operator==(const ScriptDataRow& other) const {
    return table == other.table && index == other.index;
  }
};

// One cell on its way to a script; column -1 is nil.
struct ScriptDataCell {
  const framework::DataTable* table = nullptr;
  int index = 0;
  int column = -1;
};

}  // namespace hearth::lua::platform

namespace hearth::lua {

template <>
struct Stack<platform::ScriptDataCell> {
  static void Push(lua_State* L, const platform::ScriptDataCell& cell) {
    using framework::DataColumnType;
    if (cell.column < 0) return lua_pushnil(L);
    const framework::DataRow row(*cell.table, cell.index);
    const int c = cell.column;
    switch (cell.table->Columns()[c].type) {
      case DataColumnType::Int:
        return lua_pushinteger(L, row.GetInt(c));
      case DataColumnType::Long:
        return lua_pushinteger(L, row.GetLong(c));
      case DataColumnType::Float:
        return lua_pushnumber(L, row.GetFloat(c));
      case DataColumnType::Bool:
        return lua_pushboolean(L, row.GetBool(c));
      case DataColumnType::String:
        return Stack<std::string_view>::Push(L, row.GetString(c));
      case DataColumnType::Vector2:
        return detail::PushArgument(L, row.GetVector2(c));
      case DataColumnType::Vector3:
        return detail::PushArgument(L, row.GetVector3(c));
      case DataColumnType::Color:
        return detail::PushArgument(L, row.GetColor(c));
      case DataColumnType::IntList: {
        const auto items = row.GetIntList(c);
        lua_createtable(L, static_cast<int>(items.size()), 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
          lua_pushinteger(L, items[i]);
          lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        return;
      }
      case DataColumnType::StringList: {
        const auto items = row.GetStringList(c);
        lua_createtable(L, static_cast<int>(items.size()), 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
          Stack<std::string_view>::Push(L, items[i]);
          lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        return;
      }
    }
    lua_pushnil(L);
  }
  static int Score(lua_State*, int) { return kConvertible; }
  static const char* Name(detail::Registry&) { return "any"; }
};

}  // namespace hearth::lua

namespace hearth::lua::platform {

namespace {
using framework::DataTable;
using framework::DataTableComponent;
using DataTableText = const std::string&;
using RowPredicate = Function<bool(ScriptDataRow)>;

std::shared_ptr<const DataTable> SharedTable(const DataTable& t) {
  return t.shared_from_this();
}

std::optional<ScriptDataRow> ScriptRowOf(const DataTable& t,
                                         const std::optional<framework::DataRow>& row) {
  if (!row) return std::nullopt;
  return ScriptDataRow{SharedTable(t), row->index()};
}

std::vector<ScriptDataRow> ScriptRowsWhere(const DataTable& t, const RowPredicate* keep) {
  std::shared_ptr<const DataTable> shared = SharedTable(t);
  std::vector<ScriptDataRow> rows;
  rows.reserve(keep != nullptr ? 0 : static_cast<std::size_t>(t.Count()));
  for (int i = 0; i < t.Count(); ++i) {
    ScriptDataRow row{shared, i};
    if (keep == nullptr || (*keep)(row)) rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> DataTableColumnNames(const DataTable& t) {
  std::vector<std::string> names;
  for (const framework::DataColumn& column : t.Columns()) names.push_back(column.name);
  return names;
}

std::vector<std::string> DataTableColumnTypes(const DataTable& t) {
  std::vector<std::string> types;
  for (const framework::DataColumn& column : t.Columns()) {
    types.emplace_back(framework::DataColumnTypeName(column.type));
  }
  return types;
}

void RegisterDataRowClass(State& state) {
  ValueClass<ScriptDataRow> c(state, "DataRow",
                              "A row of a data table: its fields are the table's column names, "
                              "read-only; a name that is no column reads nil");
  c.Meta(
       "__index",
       [](const ScriptDataRow& row, DataTableText key) {
         return ScriptDataCell{row.table.get(), row.index,
                               row.table->ColumnIndex(key).value_or(-1)};
       },
       "row.Column: the cell's typed value (int and long: integer; float: number; bool; string; "
       "vector2, vector3, color: Vector2, Vector3, Color; int[] and string[]: a new array)")
      .Meta(
          "__newindex",
          [](const ScriptDataRow& row, DataTableText key, Value) {
            throw Error(fmt::format("the rows of data table '{}' are read-only (setting '{}')",
                                    row.table->Name(), key));
          },
          "raises: rows are read-only")
      .Meta(
          "__tostring",
          [](const ScriptDataRow& row) {
            return fmt::format("DataRow({} #{})", row.table->Name(), row.Row().Id());
          },
          "\"DataRow(<table> #<id>)\"");
}

void RegisterDataTableClass(State& state) {
  Class<DataTable> c(state, "DataTable",
                     "A typed table of rows by integer id, read from a text asset");
  c.Property("Name", &DataTable::Name, "the table's name")
      .Property("Count", &DataTable::Count, "the number of rows")
      .Property("ColumnCount", &DataTable::ColumnCount, "the number of columns")
      .Property("ColumnNames", &DataTableColumnNames, "the column names in order, the id first")
      .Property("ColumnTypes", &DataTableColumnTypes,
                "the column types in order (\"int\", \"float\", \"string[]\", ...)")
      .Method("HasDataRow", &DataTable::HasDataRow, {"id"}, "a row of that id exists")
      .Method(
          "GetDataRow",
          [](const DataTable& t, std::int32_t id) { return ScriptRowOf(t, t.GetDataRow(id)); },
          {"id"}, "the row of that id, or nil")
      .Method(
          "GetAllDataRows", [](const DataTable& t) { return ScriptRowsWhere(t, nullptr); },
          "an array of every row, in file order")
      .Method(
          "GetDataRows",
          [](const DataTable& t, const RowPredicate& keep) { return ScriptRowsWhere(t, &keep); },
          {"predicate(row)"}, "an array of the rows for which predicate is true, in file order")
      .Property(
          "MinIdDataRow", [](const DataTable& t) { return ScriptRowOf(t, t.MinIdDataRow()); },
          "the row of the lowest id, or nil when the table is empty")
      .Property(
          "MaxIdDataRow", [](const DataTable& t) { return ScriptRowOf(t, t.MaxIdDataRow()); },
          "the row of the highest id, or nil when the table is empty");
}

void RegisterDataTableManager(State& state, engine::Engine& engine) {
  Class<DataTableComponent> c(state, "DataTableComponent",
                              "The data-table manager: typed tables by name, read from text "
                              "assets (docs/content-formats.md)");
  c.Base<framework::FrameworkComponent>();
  c.Property("Count", &DataTableComponent::Count, "the number of tables")
      .Method("HasDataTable", &DataTableComponent::HasDataTable, {"name"},
              "a table of that name is held")
      .Method("IsLoadingDataTable", &DataTableComponent::IsLoadingDataTable, {"name"},
              "a table of that name is loading")
      .Method(
          "GetDataTable",
          [](const DataTableComponent& m, DataTableText name) { return m.GetDataTable(name); },
          {"name"}, "the table, or nil")
      .Method("GetAllDataTables", &DataTableComponent::GetAllDataTables,
              "an array of the tables in creation order")
      .Method("DestroyDataTable", &DataTableComponent::DestroyDataTable, {"name"},
              "drops the table (rows scripts hold stay readable) or cancels its load; false when "
              "there is neither")
      .Method(
          "CreateDataTable",
          [&engine](DataTableComponent& m, DataTableText name, DataTableText text) {
            auto table = m.CreateDataTable(name, text);
            if (!table) {
              engine.log().Error("{}", table.error());
              return DataTableComponent::TablePtr();
            }
            return *table;
          },
          {"name", "text"},
          "reads the table from its text now; nil (the reason logged, naming the line and the "
          "column) when it does not read or the name is in use")
      .Method(
          "LoadDataTable",
          [](DataTableComponent& m, DataTableText name, DataTableText assetName) {
            m.LoadDataTable(name, assetName);
          },
          {"name", "assetName"},
          "loads the text asset and reads it on a later frame; LoadDataTableSuccessEventArgs or "
          "LoadDataTableFailureEventArgs follows")
      .Method(
          "LoadDataTable",
          [](DataTableComponent& m, DataTableText name, DataTableText assetName,
             ScriptUserData userData) {
            m.LoadDataTable(name, assetName, std::move(userData.value));
          },
          {"name", "assetName", "userData"}, "the same, with userData for its events");
}
}  // namespace

void RegisterDataTables(State& state, engine::Engine& engine) {
  RegisterDataRowClass(state);
  RegisterDataTableClass(state);
  RegisterDataTableManager(state, engine);
  ReadOnlyEventArgsClass<framework::LoadDataTableSuccessEventArgs>(
      state, "LoadDataTableSuccessEventArgs", "A data table is loaded and read");
  ReadOnlyEventArgsClass<framework::LoadDataTableFailureEventArgs>(
      state, "LoadDataTableFailureEventArgs",
      "A data table could not be loaded or read; no table of that name is left");
}

}  // namespace hearth::lua::platform

#pragma once
// A typed data table read from text rows (docs/content-formats.md, "Data tables"): named, typed
// columns stored column-wise, every text in one arena, rows found by their integer id in constant
// time (a dense index when the ids are close together, a hash otherwise). Immutable once read;
// a DataRow is a view that is valid while its table lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/error.h"
#include "engine/result.h"
#include "engine/types.h"

namespace hearth::framework {

enum class DataColumnType : std::uint8_t {
  Int,         // 32-bit integer
  Long,        // 64-bit integer
  Float,       // a number, kept as a double (as scripts see it)
  Bool,        // true/false, 1/0
  String,      // UTF-8 text, with \t \n \\ escapes
  Vector2,     // "x,y"
  Vector3,     // "x,y,z"
  Color,       // "r,g,b[,a]" (0 to 1) or "#RRGGBB[AA]"
  IntList,     // "int[]": "1,2,3"
  StringList,  // "string[]": "a,b\,c"
};
// Where the game's tables live: the content build checks every ".txt" below it with the reader.
inline constexpr std::string_view kDataTableFolder = "Assets/Game/BuildResources/DataTables/";
bool IsDataTableAsset(std::string_view assetName);

// The name a header gives the type ("int", "int[]", ...).
std::string_view DataColumnTypeName(DataColumnType type);
std::optional<DataColumnType> DataColumnTypeFromName(std::string_view name);

struct DataColumn {
  std::string name;
  DataColumnType type = DataColumnType::Int;
};

// A typed read of a column of another type, or of a row or column out of range: a programming
// error.
class DataTableError : public Error {
 public:
  using Error::Error;
};

class DataTable;

// One row of a table: its position and, through the table, its cells.
class DataRow {
 public:
  DataRow(const DataTable& table, int index) : table_(&table), index_(index) {}

  const DataTable& table() const { return *table_; }
  int index() const { return index_; }  // the row's position in the file, 0 first
  std::int32_t Id() const;

  std::int32_t GetInt(int column) const;
  std::int64_t GetLong(int column) const;
  double GetFloat(int column) const;
  bool GetBool(int column) const;
  std::string_view GetString(int column) const;
  engine::Vector2 GetVector2(int column) const;
  engine::Vector3 GetVector3(int column) const;
  engine::Color GetColor(int column) const;
  std::span<const std::int32_t> GetIntList(int column) const;
  std::vector<std::string_view> GetStringList(int column) const;

  bool operator==(const DataRow& other) const {
    return table_ == other.table_ && index_ == other.index_;
  }

 private:
  const DataTable* table_;
  int index_;
};

class DataTable : public std::enable_shared_from_this<DataTable> {
 public:
  // Reads a table from its text; the reason names `source` (the file or asset), the line and
  // the column.
  static Result<std::shared_ptr<DataTable>> Parse(std::string name, std::string_view text,
                                                  std::string_view source);

  const std::string& Name() const { return name_; }
  int Count() const { return row_count_; }
  const std::vector<DataColumn>& Columns() const { return columns_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // The column of that name, or none.
  std::optional<int> ColumnIndex(std::string_view name) const;

  bool HasDataRow(std::int32_t id) const { return RowIndexOf(id) >= 0; }
  std::optional<DataRow> GetDataRow(std::int32_t id) const;
  DataRow RowAt(int index) const;
  // In file order.
  std::vector<DataRow> GetAllDataRows() const;
  std::vector<DataRow> GetDataRows(const std::function<bool(const DataRow&)>& predicate) const;
  // None when the table is empty.
  std::optional<DataRow> MinIdDataRow() const;
  std::optional<DataRow> MaxIdDataRow() const;

 private:
  friend class DataRow;
  friend class DataTableReader;

  struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  struct ListRef {
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
  };
  // The cells of one column; only the vectors of its type are filled.
  struct Cells {
    std::vector<std::int32_t> ints;
    std::vector<std::int64_t> longs;
    std::vector<double> floats;
    std::vector<std::uint8_t> bools;
    std::vector<TextRef> texts;
    std::vector<float> components;  // 2, 3 or 4 per row
    std::vector<ListRef> lists;
    std::vector<std::int32_t> list_ints;
    std::vector<TextRef> list_texts;
  };

  DataTable() = default;
  // -1 when there is no row of that id.
  int RowIndexOf(std::int32_t id) const;
  const Cells& CellsOf(int column, DataColumnType type) const;
  void CheckRow(int index) const;
  std::string_view Text(TextRef ref) const { return {text_arena_.data() + ref.offset, ref.size}; }
  // Builds the id index; the index of the first row whose id an earlier row has, or -1.
  int BuildIndex();

  std::string name_;
  std::vector<DataColumn> columns_;
  std::vector<Cells> cells_;
  std::string text_arena_;
  int row_count_ = 0;
  // The dense index covers ids dense_base_ .. dense_base_ + size - 1; the hash the rest.
  std::int64_t dense_base_ = 0;
  std::vector<std::int32_t> dense_index_;
  std::unordered_map<std::int32_t, std::int32_t> hash_index_;
  bool dense_ = true;
  int min_row_ = -1;
  int max_row_ = -1;
};

}  // namespace hearth::framework

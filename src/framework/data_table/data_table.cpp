/*
 * Looks up rows and cells of a table once the reader has filled it, and builds the id index those
 * lookups use. A row is just a table pointer and a position; its typed getters go through CellsOf,
 * which checks the column and its type and hands back the column's vectors, and then index these
 * by the row's position. Ids become positions in RowIndexOf, through a slot array or a hash map.
 * BuildIndex chooses between the two and must run before a row is looked up by id.
 */
#include "framework/data_table/data_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hearth::framework {

namespace {
struct DataTableTypeName {
  DataColumnType type;
  std::string_view name;
};
// Searched in both directions, by type and by name, so a name the reader accepts is also the one
// error messages print.
constexpr std::array<DataTableTypeName, 10> kDataTableTypeNames{{
    {DataColumnType::Int, "int"},
    {DataColumnType::Long, "long"},
    {DataColumnType::Float, "float"},
    {DataColumnType::Bool, "bool"},
    {DataColumnType::String, "string"},
    {DataColumnType::Vector2, "vector2"},
    {DataColumnType::Vector3, "vector3"},
    {DataColumnType::Color, "color"},
    {DataColumnType::IntList, "int[]"},
    {DataColumnType::StringList, "string[]"},
}};

// Ids spread wider than this many slots per row go to the hash index.
constexpr std::int64_t kDenseSlotsPerRow = 4;
// Keeps small tables dense: 3 rows allow 3 * 4 + 64 = 76 slots, so ids 1, 40, 76 (span 76) stay
// dense while 1, 40, 77 are hashed.
constexpr std::int64_t kDenseSlack = 64;
}  // namespace

bool IsDataTableAsset(std::string_view assetName) {
  return assetName.starts_with(kDataTableFolder) && assetName.ends_with(".txt");
}

std::string_view DataColumnTypeName(DataColumnType type) {
  for (const auto& entry : kDataTableTypeNames) {
    if (entry.type == type) return entry.name;
  }
  return "?";
}

// The match is exact, case and spaces included; the reader trims the name first.
std::optional<DataColumnType> DataColumnTypeFromName(std::string_view name) {
  for (const auto& entry : kDataTableTypeNames) {
    if (entry.name == name) return entry.type;
  }
  return std::nullopt;
}

// DataRow ------------------------------------------------------------------------------------

std::int32_t DataRow::Id() const {
  return table_->cells_[0].ints[index_];
}

// Like the getters below, relies on CellsOf to raise DataTableError on a wrong type; without that
// check the index would run into a vector left empty for this column.
std::int32_t DataRow::GetInt(int column) const {
  return table_->CellsOf(column, DataColumnType::Int).ints[index_];
}

std::int64_t DataRow::GetLong(int column) const {
  return table_->CellsOf(column, DataColumnType::Long).longs[index_];
}

double DataRow::GetFloat(int column) const {
  return table_->CellsOf(column, DataColumnType::Float).floats[index_];
}

bool DataRow::GetBool(int column) const {
  return table_->CellsOf(column, DataColumnType::Bool).bools[index_] != 0;
}

// The view points into the table's arena, not into the row, so it may outlive this DataRow but not
// the table.
std::string_view DataRow::GetString(int column) const {
  return table_->Text(table_->CellsOf(column, DataColumnType::String).texts[index_]);
}

engine::Vector2 DataRow::GetVector2(int column) const {
  // Components lie side by side, two per row here: row 3 has its x at index 6 and its y at 7.
  const float* c = &table_->CellsOf(column, DataColumnType::Vector2).components[index_ * 2];
  return {c[0], c[1]};
}

engine::Vector3 DataRow::GetVector3(int column) const {
  const float* c = &table_->CellsOf(column, DataColumnType::Vector3).components[index_ * 3];
  return {c[0], c[1], c[2]};
}

engine::Color DataRow::GetColor(int column) const {
  const float* c = &table_->CellsOf(column, DataColumnType::Color).components[index_ * 4];
  return {c[0], c[1], c[2], c[3]};
}

std::span<const std::int32_t> DataRow::GetIntList(int column) const {
  const DataTable::Cells& cells = table_->CellsOf(column, DataColumnType::IntList);
  const DataTable::ListRef list = cells.lists[index_];
  return {cells.list_ints.data() + list.offset, list.count};
}

std::vector<std::string_view> DataRow::GetStringList(int column) const {
  const DataTable::Cells& cells = table_->CellsOf(column, DataColumnType::StringList);
  const DataTable::ListRef list = cells.lists[index_];
  std::vector<std::string_view> items;
  items.reserve(list.count);
  // The items of all rows share one vector; the row's ListRef says where its run starts and how
  // long it is.
  for (std::uint32_t i = 0; i < list.count; ++i) {
    items.push_back(table_->Text(cells.list_texts[list.offset + i]));
  }
  return items;
}

// DataTable ----------------------------------------------------------------------------------

std::optional<int> DataTable::ColumnIndex(std::string_view name) const {
  for (int i = 0; i < ColumnCount(); ++i) {
    if (columns_[i].name == name) return i;
  }
  return std::nullopt;
}

int DataTable::RowIndexOf(std::int32_t id) const {
  if (dense_) {
    // Widened to 64 bits, as the distance between two 32-bit ids may not fit in 32. With a base of
    // 10, id 12 is slot 2 and id 9 gives -1, which is out of range.
    const std::int64_t slot = static_cast<std::int64_t>(id) - dense_base_;
    if (slot < 0 || slot >= static_cast<std::int64_t>(dense_index_.size())) return -1;
    // A gap between ids holds -1, so it reads as "no such row" without a further test.
    return dense_index_[static_cast<std::size_t>(slot)];
  }
  const auto it = hash_index_.find(id);
  return it != hash_index_.end() ? it->second : -1;
}

std::optional<DataRow> DataTable::GetDataRow(std::int32_t id) const {
  const int index = RowIndexOf(id);
  if (index < 0) return std::nullopt;
  return DataRow(*this, index);
}

// Takes a position, not an id, and raises DataTableError when it is out of range, where GetDataRow
// returns none.
DataRow DataTable::RowAt(int index) const {
  CheckRow(index);
  return DataRow(*this, index);
}

std::vector<DataRow> DataTable::GetAllDataRows() const {
  std::vector<DataRow> rows;
  rows.reserve(static_cast<std::size_t>(row_count_));
  for (int i = 0; i < row_count_; ++i) rows.emplace_back(*this, i);
  return rows;
}

std::vector<DataRow> DataTable::GetDataRows(
    const std::function<bool(const DataRow&)>& predicate) const {
  std::vector<DataRow> rows;
  for (int i = 0; i < row_count_; ++i) {
    DataRow row(*this, i);
    if (predicate(row)) rows.push_back(row);
  }
  return rows;
}

std::optional<DataRow> DataTable::MinIdDataRow() const {
  if (min_row_ < 0) return std::nullopt;
  return DataRow(*this, min_row_);
}

std::optional<DataRow> DataTable::MaxIdDataRow() const {
  if (max_row_ < 0) return std::nullopt;
  return DataRow(*this, max_row_);
}

const DataTable::Cells& DataTable::CellsOf(int column, DataColumnType type) const {
  if (column < 0 || column >= ColumnCount()) {
    throw DataTableError("{}: no column {} (the table has {})", name_, column, ColumnCount());
  }
  if (columns_[column].type != type) {
    throw DataTableError("{}: column '{}' is of type {}, not {}", name_, columns_[column].name,
                         DataColumnTypeName(columns_[column].type), DataColumnTypeName(type));
  }
  return cells_[column];
}

void DataTable::CheckRow(int index) const {
  if (index < 0 || index >= row_count_) {
    throw DataTableError("{}: no row {} (the table has {})", name_, index, row_count_);
  }
}

// Expects every row to be read already. An empty table keeps its defaults: dense with no slots,
// and no lowest or highest row.
int DataTable::BuildIndex() {
  const std::vector<std::int32_t>& ids = cells_[0].ints;
  if (ids.empty()) return -1;
  const auto [lowest, highest] = std::ranges::minmax_element(ids);
  min_row_ = static_cast<int>(lowest - ids.begin());
  max_row_ = static_cast<int>(highest - ids.begin());
  const std::int64_t span = static_cast<std::int64_t>(*highest) - *lowest + 1;
  dense_ = span <= static_cast<std::int64_t>(ids.size()) * kDenseSlotsPerRow + kDenseSlack;
  if (dense_) {
    dense_base_ = *lowest;
    dense_index_.assign(static_cast<std::size_t>(span), -1);
    for (int i = 0; i < row_count_; ++i) {
      std::int32_t& slot = dense_index_[static_cast<std::size_t>(ids[i] - dense_base_)];
      // The slot keeps the earlier row, so RowIndexOf still finds the first holder of the id for
      // the reader's error message.
      if (slot >= 0) return i;
      slot = i;
    }
    return -1;
  }
  hash_index_.reserve(ids.size());
  for (int i = 0; i < row_count_; ++i) {
    if (!hash_index_.emplace(ids[i], i).second) return i;
  }
  return -1;
}

}  // namespace hearth::framework

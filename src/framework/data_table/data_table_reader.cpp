// The data-table reader: one pass over the text, each cell parsed in place into its column's
// vector, texts appended to the table's arena (copied only to drop escapes). The format is in
// docs/content-formats.md, "Data tables".
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "framework/data_table/data_table.h"

namespace hearth::framework {

namespace {
constexpr std::string_view kDataTableBom = "\xEF\xBB\xBF";
// Printed in the unknown-type error. It is separate from the name table in data_table.cpp, so a
// new type has to be added in both places.
constexpr std::string_view kDataTableTypeList =
    "int, long, float, bool, string, vector2, vector3, color, int[], string[]";

// Strips spaces and nothing else. Tabs part the cells and never reach it from a split line.
std::string_view DataTableTrim(std::string_view s) {
  if (s.empty() || (s.front() != ' ' && s.back() != ' ')) return s;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// ASCII letters are compared by range, so the result does not depend on the locale and no byte
// above 0x7F passes.
bool DataTableIsName(std::string_view s) {
  if (s.empty()) return false;
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (!letter(s.front())) return false;
  return std::ranges::all_of(s, [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, at most
// U+10FFFF.
bool DataTableIsUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // Most text is ASCII: eight bytes at a time while none has its high bit set.
    std::uint64_t word = 0;
    while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) p += 8;
    // The eight-byte steps may have used up the text exactly, and reading *p would then be past
    // its end.
    if (p == end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    // The lead byte gives the number of continuation bytes and the top bits of the code. E2 82 AC
    // starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
    int extra = 0;
    std::uint32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The sequence needs extra + 1 bytes; one cut off by the end of the text is refused before its
    // missing bytes are read.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    // The least code that needs 1, 2 or 3 continuation bytes. C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    p += extra + 1;
  }
  return true;
}

// Returns the error code instead of a bool so that RefuseInteger can tell a number that is too big
// from text that is no number.
template <class T>
std::errc DataTableParseInteger(std::string_view s, T& out) {
  s = DataTableTrim(s);
  if (s.empty()) return std::errc::invalid_argument;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc()) return ec;
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 with "x" left
  // over; the whole cell has to be consumed.
  return end == s.data() + s.size() ? std::errc() : std::errc::invalid_argument;
}

template <class T>
bool DataTableParseNumber(std::string_view s, T& out) {
  s = DataTableTrim(s);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", which the finite test keeps out of the tables.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// The items of a ','-separated cell; false when there are not exactly `count`.
bool DataTableParseFloats(std::string_view s, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    const std::size_t comma = s.find(',');
    const bool last = i == count - 1;
    // The last item must have no comma after it and the others must have one. For a count of 3,
    // "1,2" fails at its second item; for a count of 2, "1,2,3" fails there too.
    if (last != (comma == std::string_view::npos)) return false;
    if (!DataTableParseNumber(s.substr(0, comma), out[i])) return false;
    if (!last) s.remove_prefix(comma + 1);
  }
  return true;
}

int DataTableHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes four components in either form; alpha is 1 when the cell gives none. After a failure
// `out` may be partly written, and the caller drops it.
bool DataTableParseColor(std::string_view s, float* out) {
  s = DataTableTrim(s);
  if (s.starts_with('#')) {
    s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return false;
    out[3] = 1;
    for (std::size_t i = 0; i < s.size(); i += 2) {
      const int high = DataTableHexDigit(s[i]);
      const int low = DataTableHexDigit(s[i + 1]);
      if (high < 0 || low < 0) return false;
      // Each pair of digits is one component: "#FF8000" gives 1, 128 / 255 (about 0.502) and 0.
      // With eight digits the fourth pair replaces the alpha set above.
      out[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return true;
  }
  // Two commas mean three components. Any other number goes to the four-component parse, which
  // refuses it unless there are exactly three commas.
  if (std::ranges::count(s, ',') == 2) {
    out[3] = 1;
    return DataTableParseFloats(s, 3, out);
  }
  return DataTableParseFloats(s, 4, out);
}
}  // namespace

// Fills one DataTable from one text. Read takes the names, the types and then the rows, and hands
// the table away at the end, so a reader serves a single call. The methods that return false have
// set error_ first, and Read turns that into the failed result; a half-filled table is never
// returned.
class DataTableReader {
 public:
  DataTableReader(std::string_view text, std::string_view source) : text_(text), source_(source) {
    // Left in place, the mark would become part of the first column's name and fail the name
    // check.
    if (text_.starts_with(kDataTableBom)) text_.remove_prefix(kDataTableBom.size());
  }

  Result<std::shared_ptr<DataTable>> Read(std::string name) {
    // Offsets and sizes in the arena are 32-bit. Undoing escapes can only shorten a text, so the
    // arena never outgrows the input and this one check covers it.
    if (text_.size() >= std::numeric_limits<std::uint32_t>::max()) {
      return Fail("{}: the table is too large ({} bytes)", source_, text_.size());
    }
    // Tested by its byte order mark before parsing, as the header would otherwise fail with a
    // puzzling complaint about a column name.
    if (text_.starts_with("\xFF\xFE") || text_.starts_with("\xFE\xFF")) {
      return Fail("{}: the text is UTF-16; data tables are UTF-8", source_);
    }
    // The constructor is private and open to this class as a friend; std::make_shared could not
    // call it.
    table_.reset(new DataTable());
    table_->name_ = std::move(name);
    if (!ReadHeader()) return Fail(std::move(error_));
    ReserveRows();
    // Texts are usually a fraction of a table; the arena grows past this if they are not.
    table_->text_arena_.reserve((text_.size() - pos_) / 4);
    std::string_view line;
    while (NextLine(line)) {
      if (!ReadRow(line)) return Fail(std::move(error_));
    }
    // Runs once the rows are complete, since the choice of index depends on the lowest and highest
    // id and on the number of rows.
    const int duplicate = table_->BuildIndex();
    if (duplicate >= 0) {
      const std::int32_t id = table_->cells_[0].ints[duplicate];
      const int first = table_->RowIndexOf(id);
      line_ = row_lines_[duplicate];
      Refuse(0, fmt::format("the id {} is taken by line {}", id, row_lines_[first]));
      return Fail(std::move(error_));
    }
    return std::move(table_);
  }

 private:
  // The next line that is neither blank nor a comment; false at the end of the text.
  bool NextLine(std::string_view& line) {
    while (pos_ < text_.size()) {
      const char* start = text_.data() + pos_;
      const std::size_t left = text_.size() - pos_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', left));
      const std::size_t length = newline != nullptr ? newline - start : left;
      pos_ += length + 1;
      // Counts skipped lines too, so the numbers in errors match what an editor shows.
      ++line_;
      line = std::string_view(start, length);
      // Takes off the rest of a CRLF ending, which would otherwise cling to the last cell.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // A leading '#' can't hide a data row: the first cell is an int id, and no int starts with
      // it.
      if (line.empty() || line.front() == '#' || IsBlank(line)) continue;
      return true;
    }
    return false;
  }

  // Spaces and tabs only: what a spreadsheet writes for an empty row.
  static bool IsBlank(std::string_view line) {
    // A quick way out for ordinary rows, whose first character settles it. It needs a line that is
    // not empty, which NextLine tests first.
    if (line.front() != ' ' && line.front() != '\t') return false;
    return line.find_first_not_of(" \t") == std::string_view::npos;
  }

  bool ReadHeader() {
    std::string_view names;
    if (!NextLine(names)) {
      error_ = fmt::format("{}: no header (a line of column names, then a line of their types)",
                           source_);
      return false;
    }
    // Kept because the search for the types line moves line_ on, and the error should point at the
    // names.
    const int names_line = line_;
    if (!ReadNames(Split(names))) return false;
    std::string_view types;
    if (!NextLine(types)) {
      error_ = fmt::format("{}: line {}: the column names are not followed by a line of types",
                           source_, names_line);
      return false;
    }
    return ReadTypes(Split(types));
  }

  // Used for the two header lines; rows are cut in place by ReadRow without a vector. There is one
  // more cell than there are tabs, so a trailing tab yields an empty last cell.
  static std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> cells;
    for (;;) {
      const std::size_t tab = line.find('\t');
      cells.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) return cells;
      line.remove_prefix(tab + 1);
    }
  }

  bool ReadNames(const std::vector<std::string_view>& names) {
    std::vector<DataColumn>& columns = table_->columns_;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string_view name = DataTableTrim(names[i]);
      if (!DataTableIsName(name)) {
        // Written out here because Refuse looks up the column's name, and this column has not been
        // added yet.
        error_ = fmt::format(
            "{}: line {}, column {}: \"{}\" is not a column name (a letter or '_', then letters, "
            "digits or '_')",
            source_, line_, i + 1, name);
        return false;
      }
      // Names have to be unique for ColumnIndex, which returns the first match. Comparing with the
      // earlier ones is enough, as those already differ from each other.
      for (std::size_t j = 0; j < i; ++j) {
        if (columns[j].name == name) {
          error_ =
              fmt::format("{}: line {}, column {}: the column name \"{}\" is taken by column {}",
                          source_, line_, i + 1, name, j + 1);
          return false;
        }
      }
      // Int is a placeholder until ReadTypes sets the real type from the next line.
      columns.push_back({std::string(name), DataColumnType::Int});
    }
    return true;
  }

  bool ReadTypes(const std::vector<std::string_view>& types) {
    std::vector<DataColumn>& columns = table_->columns_;
    if (types.size() > columns.size()) {
      // The surplus type has no column to name, so Refuse can't be used: it would index past the
      // last column.
      error_ = fmt::format("{}: line {}, column {}: a type without a column name ({} columns)",
                           source_, line_, columns.size() + 1, columns.size());
      return false;
    }
    // Points at the first column left without a type; with 3 names and 2 types that is column 3.
    if (types.size() < columns.size()) return Refuse(types.size(), "missing type");
    for (std::size_t i = 0; i < types.size(); ++i) {
      const std::string_view type_name = DataTableTrim(types[i]);
      const std::optional<DataColumnType> type = DataColumnTypeFromName(type_name);
      if (!type) {
        return Refuse(i, fmt::format("unknown type \"{}\" (the types are {})", type_name,
                                     kDataTableTypeList));
      }
      // DataRow::Id and BuildIndex read the ints of column 0 without looking at its type.
      if (i == 0 && *type != DataColumnType::Int) {
        return Refuse(
            0, fmt::format("the first column is the row id, of type int, not {}", type_name));
      }
      columns[i].type = *type;
    }
    table_->cells_.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // Pointers into cells_, taken after its resize; resizing cells_ again would leave them
      // dangling.
      targets_.push_back({columns[i].type, &table_->cells_[i]});
    }
    return true;
  }

  // Room for as many rows as the text has lines left, so no column grows while it is read.
  void ReserveRows() {
    const std::size_t rows =
        static_cast<std::size_t>(std::count(text_.begin() + pos_, text_.end(), '\n')) + 1;
    row_lines_.reserve(rows);
    for (std::size_t i = 0; i < table_->columns_.size(); ++i) {
      DataTable::Cells& cells = table_->cells_[i];
      switch (table_->columns_[i].type) {
        case DataColumnType::Int:
          cells.ints.reserve(rows);
          break;
        case DataColumnType::Long:
          cells.longs.reserve(rows);
          break;
        case DataColumnType::Float:
          cells.floats.reserve(rows);
          break;
        case DataColumnType::Bool:
          cells.bools.reserve(rows);
          break;
        case DataColumnType::String:
          cells.texts.reserve(rows);
          break;
        case DataColumnType::Vector2:
          cells.components.reserve(rows * 2);
          break;
        case DataColumnType::Vector3:
          cells.components.reserve(rows * 3);
          break;
        case DataColumnType::Color:
          cells.components.reserve(rows * 4);
          break;
        case DataColumnType::IntList:
        case DataColumnType::StringList:
          // Makes room for one ListRef per row. The items themselves are left to grow, as their
          // number can't be told from the number of lines.
          cells.lists.reserve(rows);
          break;
      }
    }
  }

  // Cuts and parses the cells from left to right in one go. A refusal midway leaves some columns
  // longer than others, which does no harm because Read then gives up the whole table.
  bool ReadRow(std::string_view line) {
    const std::size_t columns = targets_.size();
    const char* p = line.data();
    const char* const end = p + line.size();
    for (std::size_t c = 0; c < columns; ++c) {
      const auto* tab = static_cast<const char*>(std::memchr(p, '\t', end - p));
      const char* cell_end = tab != nullptr ? tab : end;
      if (!ReadCell(c, std::string_view(p, cell_end - p))) return false;
      // No tab means that this was the line's last cell. If columns remain, the error names the
      // first one missing: 2 cells for 3 columns is reported at column 3.
      if (tab == nullptr) {
        if (c + 1 < columns) {
          return Refuse(c + 1,
                        fmt::format("missing cell (the line has {} of {} cells)", c + 1, columns));
        }
      } else if (c + 1 == columns) {
        // The tabs from the current cell on are the surplus cells. With 3 columns and 4 cells, one
        // tab is left at the third cell, and 1 + 3 gives 4.
        const std::size_t cells = static_cast<std::size_t>(std::count(p, end, '\t')) + columns;
        error_ = fmt::format("{}: line {}, column {}: too many cells ({} for {} columns)", source_,
                             line_, columns + 1, cells, columns);
        return false;
      }
      p = cell_end + 1;
    }
    // Pushed together with the row count, so row_lines_[i] is the line of row i; the duplicate
    // check looks up both rows there.
    row_lines_.push_back(line_);
    ++table_->row_count_;
    return true;
  }

  // Appends exactly one row's worth to the column's vectors, or refuses and returns false. The
  // getters index by row position, so a type that appended nothing for an empty cell would shift
  // the later rows.
  bool ReadCell(std::size_t c, std::string_view cell) {
    DataTable::Cells& cells = *targets_[c].cells;
    switch (targets_[c].type) {
      case DataColumnType::Int: {
        std::int32_t value = 0;
        if (const std::errc ec = DataTableParseInteger(cell, value); ec != std::errc())
          return RefuseInteger(c, cell, ec, "an int");
        cells.ints.push_back(value);
        return true;
      }
      case DataColumnType::Long: {
        std::int64_t value = 0;
        if (const std::errc ec = DataTableParseInteger(cell, value); ec != std::errc())
          return RefuseInteger(c, cell, ec, "a long");
        cells.longs.push_back(value);
        return true;
      }
      case DataColumnType::Float: {
        double value = 0;
        if (!DataTableParseNumber(cell, value)) return RefuseCell(c, cell, "a float");
        cells.floats.push_back(value);
        return true;
      }
      case DataColumnType::Bool: {
        const std::string_view v = DataTableTrim(cell);
        // Just these spellings are taken; "tRue" or "yes" is refused.
        if (v == "true" || v == "1" || v == "True" || v == "TRUE") {
          cells.bools.push_back(1);
        } else if (v == "false" || v == "0" || v == "False" || v == "FALSE") {
          cells.bools.push_back(0);
        } else {
          return RefuseCell(c, cell, "a bool (true, false, 1 or 0)");
        }
        return true;
      }
      case DataColumnType::String: {
        DataTable::TextRef text;
        // Passed untrimmed: spaces belong to the text, and an empty cell is a valid empty string.
        if (!AddText(c, cell, false, text)) return false;
        cells.texts.push_back(text);
        return true;
      }
      case DataColumnType::Vector2:
        return ReadFloats(c, cell, 2, "a vector2 (x,y)");
      case DataColumnType::Vector3:
        return ReadFloats(c, cell, 3, "a vector3 (x,y,z)");
      case DataColumnType::Color: {
        float rgba[4];
        if (!DataTableParseColor(cell, rgba)) {
          return RefuseCell(c, cell, "a color (r,g,b or r,g,b,a from 0 to 1, or #RRGGBB[AA])");
        }
        cells.components.insert(cells.components.end(), rgba, rgba + 4);
        return true;
      }
      case DataColumnType::IntList:
        return ReadIntList(c, cell);
      case DataColumnType::StringList:
        return ReadStringList(c, cell);
    }
    return false;
  }

  bool ReadFloats(std::size_t c, std::string_view cell, int count, const char* what) {
    // Room for the larger of the two vector types; a count above 3 would overrun it. Colors use
    // their own buffer of four.
    float xyz[3];
    if (!DataTableParseFloats(DataTableTrim(cell), count, xyz)) return RefuseCell(c, cell, what);
    std::vector<float>& components = table_->cells_[c].components;
    components.insert(components.end(), xyz, xyz + count);
    return true;
  }

  bool ReadIntList(std::size_t c, std::string_view cell) {
    DataTable::Cells& cells = table_->cells_[c];
    // The run starts where the column's items end now, and its count grows with each item. An
    // empty cell skips the loop and is stored as a list of no items.
    DataTable::ListRef list{static_cast<std::uint32_t>(cells.list_ints.size()), 0};
    std::string_view rest = DataTableTrim(cell);
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      std::int32_t value = 0;
      if (DataTableParseInteger(rest.substr(0, comma), value) != std::errc()) {
        cells.list_ints.resize(list.offset);
        return RefuseCell(c, cell, "a list of ints (1,2,3)");
      }
      cells.list_ints.push_back(value);
      ++list.count;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
      // The comma just removed was the last character, so "1,2," is refused instead of being read
      // as two items.
      if (rest.empty()) return RefuseCell(c, cell, "a list of ints (1,2,3)");
    }
    cells.lists.push_back(list);
    return true;
  }

  // Items split at every ',' that no backslash escapes.
  bool ReadStringList(std::size_t c, std::string_view cell) {
    DataTable::Cells& cells = table_->cells_[c];
    DataTable::ListRef list{static_cast<std::uint32_t>(cells.list_texts.size()), 0};
    // An empty cell is a list of no items, not a list holding one empty text.
    if (!cell.empty()) {
      std::size_t start = 0;
      // Runs one step past the last character so that the end of the cell closes the final item.
      // "a,b\,c" closes "a" at index 1, skips the escaped comma at 4 and closes "b\,c" at 6;
      // AddText makes that "b,c".
      for (std::size_t i = 0; i <= cell.size(); ++i) {
        // Steps over the escaped character whatever it is, so the second half of "\\" can't escape
        // the comma after it. A backslash at the very end has nothing to escape and stays text.
        if (i + 1 < cell.size() && cell[i] == '\\') {
          ++i;
          continue;
        }
        if (i < cell.size() && cell[i] != ',') continue;
        DataTable::TextRef text;
        // Items are not trimmed, and an empty one is kept: "a," gives "a" and an empty text.
        if (!AddText(c, cell.substr(start, i - start), true, text)) return false;
        cells.list_texts.push_back(text);
        ++list.count;
        start = i + 1;
      }
    }
    cells.lists.push_back(list);
    return true;
  }

  // Appends a text to the arena, its escapes (\t, \n, \\, and in lists \,) undone; any other
  // backslash stays as written.
  bool AddText(std::size_t c, std::string_view cell, bool in_list, DataTable::TextRef& out) {
    if (!DataTableIsUtf8(cell)) return Refuse(c, "the text is not UTF-8");
    std::string& arena = table_->text_arena_;
    // An offset and not a pointer, because the arena may move when it grows.
    out.offset = static_cast<std::uint32_t>(arena.size());
    if (cell.find('\\') == std::string_view::npos) {
      arena.append(cell);
    } else {
      for (std::size_t i = 0; i < cell.size(); ++i) {
        char ch = cell[i];
        if (ch == '\\' && i + 1 < cell.size()) {
          const char next = cell[i + 1];
          if (next == 't' || next == 'n' || next == '\\' || (in_list && next == ',')) {
            // An escaped backslash or comma stands for itself. An unknown pair such as "\x" skips
            // this branch, so the backslash is added now and the "x" on the next turn.
            ch = next == 't' ? '\t' : next == 'n' ? '\n' : next;
            ++i;
          }
        }
        arena.push_back(ch);
      }
    }
    out.size = static_cast<std::uint32_t>(arena.size() - out.offset);
    return true;
  }

  bool RefuseInteger(std::size_t c, std::string_view cell, std::errc ec, const char* type) {
    if (ec == std::errc::result_out_of_range) {
      return Refuse(c, fmt::format("\"{}\" is out of range for {}", cell, type));
    }
    return RefuseCell(c, cell, type);
  }

  bool RefuseCell(std::size_t c, std::string_view cell, std::string_view what) {
    // An empty or all-space cell gets its own wording, since quoting it would show nothing useful.
    if (DataTableTrim(cell).empty()) return Refuse(c, fmt::format("empty cell, expected {}", what));
    return Refuse(c, fmt::format("\"{}\" is not {}", cell, what));
  }

  // Sets the error for column c (0 first) of the current line; false, for `return Refuse(...)`.
  bool Refuse(std::size_t c, const std::string& why) {
    error_ = fmt::format("{}: line {}, column {} ({}): {}", source_, line_, c + 1,
                         table_->columns_[c].name, why);
    return false;
  }

  // Each column's type and cells, at hand for the row loop.
  struct Target {
    DataColumnType type;
    DataTable::Cells* cells;
  };

  std::vector<Target> targets_;
  // Views of the caller's memory, as is source_; both must stay valid until Read returns.
  std::string_view text_;
  std::string_view source_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::vector<int> row_lines_;
  std::shared_ptr<DataTable> table_;
  std::string error_;
};

Result<std::shared_ptr<DataTable>> DataTable::Parse(std::string name, std::string_view text,
                                                    std::string_view source) {
  // The table keeps nothing of `text` or `source`: texts are copied into its arena and numbers are
  // parsed, so the caller may free both afterwards.
  return DataTableReader(text, source).Read(std::move(name));
}

}  // namespace hearth::framework

// The data-table reader and the table it builds: every column type, the text's decorations (BOM,
// comments, CRLF, blank lines), escapes, the id index (dense and sparse), and the errors, each
// naming the file, the line and the column.
#include "framework/data_table/data_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace hearth::framework::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Hands literal text to DataTable::Parse and checks the table or the message it gives back.
// ReadTable serves text that should be accepted: otherwise it records a failure and returns null,
// so callers assert on the pointer before using it. ErrorOf serves text that should be refused and
// returns the message, or "(read)" if the text was accepted, which matches none of the expected
// messages. Both pass the same table name and source, and the expected messages begin with that
// source.
std::shared_ptr<DataTable> ReadTable(const std::string& text) {
  auto table = DataTable::Parse("T", text, "Tables/T.txt");
  // The streamed error() is evaluated only when the check fails, so it is not asked of a result
  // that holds a table.
  EXPECT_TRUE(table.has_value()) << table.error();
  return table ? *table : nullptr;
}

std::string ErrorOf(const std::string& text) {
  auto table = DataTable::Parse("T", text, "Tables/T.txt");
  return table ? "(read)" : table.error();
}

// Keeps the order of the rows, so one match checks both which rows came back and in what order.
std::vector<int> Ids(const std::vector<DataRow>& rows) {
  std::vector<int> ids;
  for (const DataRow& row : rows) ids.push_back(row.Id());
  return ids;
}

TEST(DataTableTest, EveryColumnTypeReadsFromTheText) {
  // A BOM, comments before and between the header lines and rows, CRLF line ends, blank lines
  // and an empty last line.
  const std::string text =
      "\xEF\xBB\xBF# Monsters\r\n"
      "Id\tName\tLevel\tSpeed\tBoss\tGold\tSpawn\tOffset\tTint\tDrops\tTags\r\n"
      "# the types\r\n"
      "int\tstring\tint\tfloat\tbool\tlong\tvector3\tvector2\tcolor\tint[]\tstring[]\r\n"
      "\r\n"
      "3\t史莱姆 Slime\t-2\t1.5\tfalse\t9000000000\t1,2,3\t0.5,-1\t#FF000080\t7,8\tgreen,small\r\n"
      "# a comment between rows\r\n"
      "\t\t \t\r\n"
      "1\tTab\\there\t7\t-0.25\tTRUE\t-1\t0,0,0\t0,0\t1,0.5,0\t\t\r\n"
      "2\t\t 8 \t2e3\t1\t0\t 4, 5 ,6 \t1,1\t0,0,1,0.25\t-1\tx\\,y,\\\\z\r\n"
      "\r\n";
  auto table = ReadTable(text);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Name(), "T");
  // The line of only tabs and a space counts as blank. Read as a row, it would be refused for its
  // empty id.
  EXPECT_EQ(table->Count(), 3);
  ASSERT_EQ(table->ColumnCount(), 11);
  EXPECT_EQ(table->Columns()[0].name, "Id");
  EXPECT_EQ(table->Columns()[10].type, DataColumnType::StringList);
  EXPECT_EQ(table->ColumnIndex("Tint"), 8);
  EXPECT_EQ(table->ColumnIndex("Missing"), std::nullopt);

  const DataRow slime = *table->GetDataRow(3);
  // The index is the position in the file, not the id: the row with id 3 comes first.
  EXPECT_EQ(slime.index(), 0);
  EXPECT_EQ(slime.GetString(1), "史莱姆 Slime");
  EXPECT_EQ(slime.GetInt(2), -2);
  EXPECT_DOUBLE_EQ(slime.GetFloat(3), 1.5);
  EXPECT_FALSE(slime.GetBool(4));
  // Nine thousand million does not fit a 32-bit int, so a long column must be read at its full
  // width.
  EXPECT_EQ(slime.GetLong(5), 9000000000LL);
  EXPECT_EQ(slime.GetVector3(6), engine::Vector3(1, 2, 3));
  EXPECT_EQ(slime.GetVector2(7), engine::Vector2(0.5f, -1));
  // The hex digits are read in the order red, green, blue, alpha; 80 in hex is 128, which gives an
  // alpha of 128/255, about 0.5.
  EXPECT_EQ(slime.GetColor(8), (engine::Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_THAT(slime.GetIntList(9), ElementsAre(7, 8));
  EXPECT_THAT(slime.GetStringList(10), ElementsAre("green", "small"));

  const DataRow tab = *table->GetDataRow(1);
  // The file holds a backslash and a t here. Cells must be split before escapes are resolved, or
  // this tab would open another cell.
  EXPECT_EQ(tab.GetString(1), "Tab\there");
  EXPECT_TRUE(tab.GetBool(4));
  // With three components the alpha is 1.
  EXPECT_EQ(tab.GetColor(8), (engine::Color{1, 0.5f, 0, 1}));
  // An empty cell is an empty list, whereas an empty int cell is an error.
  EXPECT_TRUE(tab.GetIntList(9).empty());
  EXPECT_TRUE(tab.GetStringList(10).empty());

  const DataRow two = *table->GetDataRow(2);
  EXPECT_EQ(two.GetString(1), "");
  // Spaces around a number are dropped: " 8 " reads as 8, and the same holds within " 4, 5 ,6 ".
  EXPECT_EQ(two.GetInt(2), 8);
  EXPECT_DOUBLE_EQ(two.GetFloat(3), 2000);
  EXPECT_EQ(two.GetVector3(6), engine::Vector3(4, 5, 6));
  EXPECT_EQ(two.GetColor(8), (engine::Color{0, 0, 1, 0.25f}));
  EXPECT_THAT(two.GetIntList(9), ElementsAre(-1));
  // The cell reads x\,y,\\z. The escaped comma stays in the first item, the plain one separates
  // the items, and the doubled backslash becomes one.
  EXPECT_THAT(two.GetStringList(10), ElementsAre("x,y", "\\z"));
}

TEST(DataTableTest, RowsAreFoundByIdAndListedInFileOrder) {
  auto table = ReadTable("Id\tPower\nint\tint\n20\t1\n-5\t2\n7\t3\n");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->HasDataRow(-5));
  // Zero is a gap inside the id range of -5 to 20, while 21 and -6 below lie just past its ends.
  // An index by offset has to answer all three without finding a row.
  EXPECT_FALSE(table->HasDataRow(0));
  EXPECT_EQ(table->GetDataRow(21), std::nullopt);
  EXPECT_EQ(table->GetDataRow(-6), std::nullopt);
  EXPECT_EQ(table->GetDataRow(7)->GetInt(1), 3);
  EXPECT_THAT(Ids(table->GetAllDataRows()), ElementsAre(20, -5, 7));
  // The powers are 1, 2 and 3, so the filter drops id 20 and keeps the other two in file order.
  EXPECT_THAT(Ids(table->GetDataRows([](const DataRow& r) { return r.GetInt(1) >= 2; })),
              ElementsAre(-5, 7));
  EXPECT_EQ(table->MinIdDataRow()->Id(), -5);
  EXPECT_EQ(table->MaxIdDataRow()->Id(), 20);
  // RowAt takes a position, not an id: position 2 is the third row.
  EXPECT_EQ(table->RowAt(2).Id(), 7);
}

// The distance between these ids is 4294967295, which overflows an int, so the choice of index
// cannot be made with int arithmetic.
TEST(DataTableTest, SparseIdsAreFoundAsDenseOnesAre) {
  // Ids at the ends of the int range cannot share a dense index; every lookup still finds them.
  auto table = ReadTable("Id\tV\nint\tstring\n2147483647\tmax\n-2147483648\tmin\n0\tzero\n");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetDataRow(INT_MAX)->GetString(1), "max");
  EXPECT_EQ(table->GetDataRow(INT_MIN)->GetString(1), "min");
  EXPECT_EQ(table->GetDataRow(0)->GetString(1), "zero");
  EXPECT_FALSE(table->HasDataRow(1));
  EXPECT_EQ(table->MinIdDataRow()->GetString(1), "min");
  EXPECT_EQ(table->MaxIdDataRow()->GetString(1), "max");
}

TEST(DataTableTest, AHeaderWithoutRowsIsAnEmptyTable) {
  auto table = ReadTable("# nothing yet\nId\tName\nint\tstring\n\n");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Count(), 0);
  // Without rows there is no smallest or largest id, and the result is an empty optional.
  EXPECT_EQ(table->MinIdDataRow(), std::nullopt);
  EXPECT_EQ(table->MaxIdDataRow(), std::nullopt);
  EXPECT_TRUE(table->GetAllDataRows().empty());
}

TEST(DataTableTest, ATypedReadOfAnotherTypeIsAProgrammingError) {
  auto table = ReadTable("Id\tName\nint\tstring\n1\ta\n");
  ASSERT_NE(table, nullptr);
  const DataRow row = *table->GetDataRow(1);
  // Reads do not convert: column 1 is a string. The next line asks for column 2 of a table whose
  // columns are 0 and 1.
  EXPECT_THROW(row.GetInt(1), DataTableError);
  EXPECT_THROW(row.GetString(2), DataTableError);
  // RowAt throws for a position past the last row, where GetDataRow gives an empty optional for an
  // unknown id.
  EXPECT_THROW(table->RowAt(1), DataTableError);
}

// One refused text and its message. The message is matched as a part of the real one, so it may
// stop early, as for the empty column name.
struct BadTable {
  const char* name;
  const char* text;      // after the header lines of Id, Name and Power when `rows` is set
  const char* expected;  // the message after "Tables/T.txt: "
  // When false, the text is the whole file.
  bool rows = false;
};

TEST(DataTableTest, ABadTableIsRefusedNamingTheLineAndColumn) {
  static constexpr const char* kHead = "Id\tName\tPower\nint\tstring\tint\n";
  static constexpr BadTable kCases[] = {
      {"no header", "# only a comment\n\n",
       "no header (a line of column names, then a line of their types)"},
      {"UTF-16", "\xFF\xFEI\0d\0", "the text is UTF-16; data tables are UTF-8"},
      {"no type line", "Id\tName\n",
       "line 1: the column names are not followed by a line of types"},
      {"bad column name", "Id\t2nd\nint\tint\n",
       "line 1, column 2: \"2nd\" is not a column name (a letter or '_', then letters, digits or "
       "'_')"},
      {"empty column name", "Id\t\nint\tint\n", "line 1, column 2: \"\" is not a column name"},
      {"repeated column name", "Id\tA\tA\nint\tint\tint\n",
       "line 1, column 3: the column name \"A\" is taken by column 2"},
      {"unknown type", "Id\tA\nint\tinteger\n",
       "line 2, column 2 (A): unknown type \"integer\" (the types are int, long, float, bool, "
       "string, vector2, vector3, color, int[], string[])"},
      {"missing type", "Id\tA\tB\nint\tint\n", "line 2, column 3 (B): missing type"},
      {"type without a name", "Id\nint\tint\n",
       "line 2, column 2: a type without a column name (1 columns)"},
      {"id not an int", "Id\tA\nstring\tint\n",
       "line 2, column 1 (Id): the first column is the row id, of type int, not string"},
      {"wrong int", "1\tSlime\tstrong\n", "line 3, column 3 (Power): \"strong\" is not an int",
       true},
      {"int out of range", "1\tSlime\t3000000000\n",
       "line 3, column 3 (Power): \"3000000000\" is out of range for an int", true},
      {"empty int", "1\tSlime\t\n", "line 3, column 3 (Power): empty cell, expected an int", true},
      {"bad id", "x\tSlime\t1\n", "line 3, column 1 (Id): \"x\" is not an int", true},
      {"missing cell", "1\tSlime\n",
       "line 3, column 3 (Power): missing cell (the line has 2 of 3 cells)", true},
      {"too many cells", "1\tSlime\t4\t5\t6\n",
       "line 3, column 4: too many cells (5 for 3 columns)", true},
      {"trailing tab", "1\tSlime\t4\t\n", "line 3, column 4: too many cells (4 for 3 columns)",
       true},
      {"duplicate id", "1\tA\t1\n# between\n1\tB\t2\n",
       "line 5, column 1 (Id): the id 1 is taken by line 3", true},
      {"not UTF-8", "1\t\xC3\x28\t1\n", "line 3, column 2 (Name): the text is not UTF-8", true},
  };
  for (const BadTable& c : kCases) {
    SCOPED_TRACE(c.name);
    // A string made from a char pointer ends at the first zero byte, so the UTF-16 case comes down
    // to FF FE and the letter I. The byte order mark alone has to be enough to recognise it.
    const std::string text = c.rows ? std::string(kHead) + c.text : std::string(c.text);
    EXPECT_THAT(ErrorOf(text), HasSubstr(std::string("Tables/T.txt: ") + c.expected));
  }
}

TEST(DataTableTest, ACellOfEachTypeIsCheckedAgainstItsType) {
  struct BadCell {
    const char* type;
    const char* cell;
    const char* expected;
  };
  // The number cases include text that common parsers take: "inf" is refused for a float. In
  // lists, an empty item is an error in the middle and at the end, though a wholly empty cell is
  // not.
  static constexpr BadCell kCases[] = {
      {"long", "1.5", "\"1.5\" is not a long"},
      {"float", "fast", "\"fast\" is not a float"},
      {"float", "inf", "\"inf\" is not a float"},
      {"bool", "yes", "\"yes\" is not a bool (true, false, 1 or 0)"},
      {"vector2", "1", "\"1\" is not a vector2 (x,y)"},
      {"vector3", "1,2,3,4", "\"1,2,3,4\" is not a vector3 (x,y,z)"},
      {"color", "#12345", "\"#12345\" is not a color"},
      {"color", "1,1", "\"1,1\" is not a color"},
      {"int[]", "1,,2", "\"1,,2\" is not a list of ints (1,2,3)"},
      {"int[]", "1,", "\"1,\" is not a list of ints (1,2,3)"},
      {"string[]", "ok,\xFF", "the text is not UTF-8"},
  };
  for (const BadCell& c : kCases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.cell);
    const std::string text = std::string("Id\tX\nint\t") + c.type + "\n1\t" + c.cell + "\n";
    EXPECT_THAT(ErrorOf(text),
                HasSubstr(std::string("Tables/T.txt: line 3, column 2 (X): ") + c.expected));
  }
}

}  // namespace
}  // namespace hearth::framework::testing

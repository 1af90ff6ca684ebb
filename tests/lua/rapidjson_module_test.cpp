/*
 * Tests the Lua JSON module from both sides: which texts it decodes, and what it writes for Lua
 * values. A table of documents goes through a Lua helper that decodes each one, encodes the value
 * and decodes it again, so an accepted document must also survive a round trip. The remaining
 * tests pin down error offsets, the split between integers and floats, strings with zero bytes,
 * the null value, the array and object marks, encode options and refusals. Each test works in the
 * Lua state that SetUp prepares.
 */
#include "lua/rapidjson_module.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "lua_test.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

enum class Expect { kAccept, kReject };

// The input is a std::string and not a C string because some documents contain zero bytes.
struct Case {
  const char* name;
  std::string input;
  Expect expect;
};

// Nested(2) is `[[]]`. It serves to probe the depth limit from both sides: 1000 levels pass and
// 1001 fail.
std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Valid (y_) and invalid (n_) documents after the usual JSON conformance suite, plus the
// implementation-defined (i_) ones with the answer this module gives.
const std::vector<Case>& Cases() {
  // Inputs with a zero byte need the `s` suffix. Without it `"123\0"` would end at the zero and
  // become the valid document 123, and the reject case would fail. In the last group, integers too
  // large for 64 bits and exponents too small for a double are accepted, while exponents too large
  // are refused. A first surrogate without its partner is refused, but a lone second one and a
  // byte that isn't UTF-8 pass.
  static const std::vector<Case> cases = {
      {"y_array_arraysWithSpaces", "[[]   ]", Expect::kAccept},
      {"y_array_empty", "[]", Expect::kAccept},
      {"y_array_empty-string", "[\"\"]", Expect::kAccept},
      {"y_array_false", "[false]", Expect::kAccept},
      {"y_array_heterogeneous", "[null, 1, \"1\", {}]", Expect::kAccept},
      {"y_array_null", "[null]", Expect::kAccept},
      {"y_array_with_1_and_newline", "[1\n]", Expect::kAccept},
      {"y_array_with_leading_space", " [1]", Expect::kAccept},
      {"y_array_with_several_null", "[1,null,null,null,2]", Expect::kAccept},
      {"y_array_with_trailing_space", "[2] ", Expect::kAccept},
      {"y_number", "[123e65]", Expect::kAccept},
      {"y_number_0e+1", "[0e+1]", Expect::kAccept},
      {"y_number_0e1", "[0e1]", Expect::kAccept},
      {"y_number_after_space", "[ 4]", Expect::kAccept},
      {"y_number_double_close_to_zero",
       "[-0.000000000000000000000000000000000000000000000000000000000000000000000000000001]",
       Expect::kAccept},
      {"y_number_int_with_exp", "[20e1]", Expect::kAccept},
      {"y_number_minus_zero", "[-0]", Expect::kAccept},
      {"y_number_negative_int", "[-123]", Expect::kAccept},
      {"y_number_negative_one", "[-1]", Expect::kAccept},
      {"y_number_real_capital_e", "[1E22]", Expect::kAccept},
      {"y_number_real_capital_e_neg_exp", "[1E-2]", Expect::kAccept},
      {"y_number_real_capital_e_pos_exp", "[1E+2]", Expect::kAccept},
      {"y_number_real_exponent", "[123e45]", Expect::kAccept},
      {"y_number_real_fraction_exponent", "[123.456e78]", Expect::kAccept},
      {"y_number_real_neg_exp", "[1e-2]", Expect::kAccept},
      {"y_number_real_pos_exponent", "[1e+2]", Expect::kAccept},
      {"y_number_simple_int", "[123]", Expect::kAccept},
      {"y_number_simple_real", "[123.456789]", Expect::kAccept},
      {"y_object", "{\"asd\":\"sdf\", \"dfg\":\"fgh\"}", Expect::kAccept},
      {"y_object_basic", "{\"asd\":\"sdf\"}", Expect::kAccept},
      {"y_object_duplicated_key", "{\"a\":\"b\",\"a\":\"c\"}", Expect::kAccept},
      {"y_object_empty", "{}", Expect::kAccept},
      {"y_object_empty_key", "{\"\":0}", Expect::kAccept},
      {"y_object_escaped_null_in_key", "{\"foo\\u0000bar\": 42}", Expect::kAccept},
      {"y_object_extreme_numbers", "{ \"min\": -1.0e+28, \"max\": 1.0e+28 }", Expect::kAccept},
      {"y_object_simple", "{\"a\":[]}", Expect::kAccept},
      {"y_object_with_newlines", "{\n\"a\": \"b\"\n}", Expect::kAccept},
      {"y_string_1_2_3_bytes_UTF-8_sequences", "[\"\\u0060\\u012a\\u12AB\"]", Expect::kAccept},
      {"y_string_accepted_surrogate_pair", "[\"\\uD801\\udc37\"]", Expect::kAccept},
      {"y_string_allowed_escapes", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", Expect::kAccept},
      {"y_string_backslash_and_u_escaped_zero", "[\"\\\\u0000\"]", Expect::kAccept},
      {"y_string_comments", "[\"a/*b*/c/*d//e\"]", Expect::kAccept},
      {"y_string_escaped_noncharacter", "[\"\\uFFFF\"]", Expect::kAccept},
      {"y_string_in_array", "[\"asd\"]", Expect::kAccept},
      {"y_string_null_escape", "[\"\\u0000\"]", Expect::kAccept},
      {"y_string_simple_ascii", "[\"asd \"]", Expect::kAccept},
      {"y_string_space", "\" \"", Expect::kAccept},
      {"y_string_utf8", "[\"\xe2\x82\xac\xf0\x9d\x84\x9e\"]", Expect::kAccept},
      {"y_structure_lonely_false", "false", Expect::kAccept},
      {"y_structure_lonely_int", "42", Expect::kAccept},
      {"y_structure_lonely_negative_real", "-0.1", Expect::kAccept},
      {"y_structure_lonely_null", "null", Expect::kAccept},
      {"y_structure_lonely_string", "\"asd\"", Expect::kAccept},
      {"y_structure_lonely_true", "true", Expect::kAccept},
      {"y_structure_string_empty", "\"\"", Expect::kAccept},
      {"y_structure_trailing_newline", "[\"a\"]\n", Expect::kAccept},
      {"y_structure_true_in_array", "[true]", Expect::kAccept},
      {"y_structure_whitespace_array", " [] ", Expect::kAccept},
      {"y_nested_1000", Nested(1000), Expect::kAccept},

      {"n_array_1_true_without_comma", "[1 true]", Expect::kReject},
      {"n_array_comma_and_number", "[,1]", Expect::kReject},
      {"n_array_double_comma", "[1,,2]", Expect::kReject},
      {"n_array_extra_close", "[\"x\"]]", Expect::kReject},
      {"n_array_extra_comma", "[\"\",]", Expect::kReject},
      {"n_array_incomplete", "[\"x\"", Expect::kReject},
      {"n_array_inner_array_no_comma", "[3[4]]", Expect::kReject},
      {"n_array_items_separated_by_semicolon", "[1:2]", Expect::kReject},
      {"n_array_just_comma", "[,]", Expect::kReject},
      {"n_array_just_minus", "[-]", Expect::kReject},
      {"n_array_missing_value", "[   , \"\"]", Expect::kReject},
      {"n_array_unclosed_trailing_comma", "[1,", Expect::kReject},
      {"n_incomplete_false", "[fals]", Expect::kReject},
      {"n_incomplete_null", "[nul]", Expect::kReject},
      {"n_incomplete_true", "[tru]", Expect::kReject},
      {"n_multidigit_number_then_00", "123\0"s, Expect::kReject},
      {"n_number_++", "[++1234]", Expect::kReject},
      {"n_number_+1", "[+1]", Expect::kReject},
      {"n_number_-01", "[-01]", Expect::kReject},
      {"n_number_.-1", "[.-1]", Expect::kReject},
      {"n_number_0.e1", "[0.e1]", Expect::kReject},
      {"n_number_1.0e", "[1.0e]", Expect::kReject},
      {"n_number_2.e3", "[2.e3]", Expect::kReject},
      {"n_number_hex_1_digit", "[0x1]", Expect::kReject},
      {"n_number_infinity", "[Infinity]", Expect::kReject},
      {"n_number_minus_infinity", "[-Infinity]", Expect::kReject},
      {"n_number_NaN", "[NaN]", Expect::kReject},
      {"n_number_neg_int_starting_with_zero", "[-012]", Expect::kReject},
      {"n_number_real_without_fractional_part", "[1.]", Expect::kReject},
      {"n_number_starting_with_dot", "[.123]", Expect::kReject},
      {"n_number_with_leading_zero", "[012]", Expect::kReject},
      {"n_object_bad_value", "[\"x\", truth]", Expect::kReject},
      {"n_object_comma_instead_of_colon", "{\"x\", null}", Expect::kReject},
      {"n_object_missing_colon", "{\"a\" b}", Expect::kReject},
      {"n_object_missing_key", "{:\"b\"}", Expect::kReject},
      {"n_object_missing_value", "{\"a\":", Expect::kReject},
      {"n_object_no-colon", "{\"a\"", Expect::kReject},
      {"n_object_non_string_key", "{1:1}", Expect::kReject},
      {"n_object_single_quote", "{'a':0}", Expect::kReject},
      {"n_object_trailing_comma", "{\"id\":0,}", Expect::kReject},
      {"n_object_unquoted_key", "{a: \"b\"}", Expect::kReject},
      {"n_object_with_trailing_garbage", "{\"a\":\"b\"}#", Expect::kReject},
      {"n_single_space", " ", Expect::kReject},
      {"n_string_1_surrogate_then_escape", "[\"\\uD800\\\"]", Expect::kReject},
      {"n_string_escape_x", "[\"\\x00\"]", Expect::kReject},
      {"n_string_incomplete_escape", "[\"\\\"]", Expect::kReject},
      {"n_string_invalid_backslash_esc", "[\"\\a\"]", Expect::kReject},
      {"n_string_invalid_unicode_escape", "[\"\\uqqqq\"]", Expect::kReject},
      {"n_string_single_quote", "['single quote']", Expect::kReject},
      {"n_string_unescaped_newline", "[\"new\nline\"]", Expect::kReject},
      {"n_string_unescaped_tab", "[\"\t\"]", Expect::kReject},
      {"n_string_raw_zero", "[\"a\0b\"]"s, Expect::kReject},
      {"n_structure_comma_instead_of_closing_brace", "{\"x\": true,", Expect::kReject},
      {"n_structure_double_array", "[][]", Expect::kReject},
      {"n_structure_end_array", "]", Expect::kReject},
      {"n_structure_lone-open-bracket", "[", Expect::kReject},
      {"n_structure_no_data", "", Expect::kReject},
      {"n_structure_null-byte-outside-string", "[\0]"s, Expect::kReject},
      {"n_structure_object_with_comment", "{\"a\":/*comment*/\"b\"}", Expect::kReject},
      {"n_structure_open_object", "{", Expect::kReject},
      {"n_structure_trailing_#", "{\"a\":\"b\"}#{}", Expect::kReject},
      {"n_structure_unclosed_array", "[1", Expect::kReject},
      {"n_structure_whitespace_formfeed", "[\f]", Expect::kReject},

      // Implementation-defined: what this module answers.
      {"i_number_double_huge_neg_exp", "[123.456e-789]", Expect::kAccept},
      {"i_number_real_underflow", "[123e-10000000]", Expect::kAccept},
      {"i_number_too_big_neg_int", "[-123123123123123123123123123123]", Expect::kAccept},
      {"i_number_too_big_pos_int", "[100000000000000000000]", Expect::kAccept},
      {"i_number_very_big_negative_int", "[-237462374673276894279832749832423479823246327846]",
       Expect::kAccept},
      {"i_number_huge_exp",
       "[0."
       "4e00669999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999969999999006]",
       Expect::kReject},
      {"i_number_neg_int_huge_exp", "[-1e+9999]", Expect::kReject},
      {"i_number_pos_double_huge_exp", "[1.5e+9999]", Expect::kReject},
      {"i_string_1st_surrogate_but_2nd_missing", "[\"\\uDADA\"]", Expect::kReject},
      {"i_string_lone_second_surrogate", "[\"\\uDFAA\"]", Expect::kAccept},
      {"i_string_invalid_utf-8", "[\"\xff\"]", Expect::kAccept},
      {"i_structure_500_nested_arrays", Nested(500), Expect::kAccept},
      {"i_nested_1001", Nested(1001), Expect::kReject},
      {"i_nested_100000", Nested(100000), Expect::kReject},
  };
  // The table is built on the first call and lives until the program ends, so handing out a
  // reference is fine.
  return cases;
}

// Adds the module and two Lua helpers, `same` and `check`, to the plain Lua fixture.
class LuaRapidJsonTest : public LuaTest {
 protected:
  void SetUp() override {
    // Has to come before the script below, whose require looks the module up by name.
    OpenRapidJson(state);
    // `same` walks both tables, because the first loop can't notice keys that only b has; it also
    // counts two NaNs as equal, which == would not. `check` returns false with the decoder's
    // message when decoding fails. Otherwise it returns the comparison and a fixed text, and that
    // text means something only when the comparison is false. The comparison is between values, so
    // a document with a duplicate key passes although its text comes back different.
    Exec(R"(
      json = require('rapidjson')
      function same(a, b)
        if type(a) ~= type(b) then return false end
        if type(a) ~= 'table' then return a == b or (a ~= a and b ~= b) end
        for k, v in pairs(a) do if not same(v, b[k]) then return false end end
        for k in pairs(b) do if a[k] == nil then return false end end
        return true
      end
      -- accepted, and equal to itself after encode then decode
      function check(text)
        local ok, value = pcall(json.decode, text)
        if not ok then return false, value end
        local again = json.decode(json.encode(value))
        return same(value, again), 'round trip differs'
      end)");
  }
};

TEST_F(LuaRapidJsonTest, ConformanceTable) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Passing the document as a global, and not inside the Lua source, spares it a second round of
    // escaping and keeps its zero bytes.
    state.SetGlobal("input", c.input);
    // The second result is optional because it may be nil; on a failure it tells a decode error
    // from a round trip that differs.
    auto [accepted, message] =
        Eval<std::tuple<bool, std::optional<std::string>>>("return check(input)");
    if (c.expect == Expect::kAccept) {
      EXPECT_TRUE(accepted) << message.value_or("");
    } else {
      EXPECT_FALSE(accepted);
      // A false result alone could also come from a failed round trip. Requiring the decoder's
      // prefix and an offset proves that the text itself was refused.
      EXPECT_THAT(message.value_or(""), HasSubstr("rapidjson.decode: "));
      EXPECT_THAT(message.value_or(""), HasSubstr("(at offset "));
    }
  }
}

TEST_F(LuaRapidJsonTest, ErrorsNameTheOffset) {
  // Offsets count from zero: in `[1,]` the bracket that stands where a value should be is at 3.
  EXPECT_EQ(ErrorOf("json.decode('[1,]')"),
            "test:1: rapidjson.decode: Invalid value. (at offset 3)");
  EXPECT_EQ(ErrorOf("json.decode('[1] x')"),
            "test:1: rapidjson.decode: The document root must not be followed by other values. "
            "(at offset 4)");
  // Offset 1000 is the 1001st bracket, so the decoder gives up at the first level beyond the limit
  // and doesn't read the other 99000.
  EXPECT_THAT(ErrorOf("json.decode(string.rep('[', 100000))"),
              HasSubstr("nesting deeper than 1000 (at offset 1000)"));
  EXPECT_EQ(ErrorOf("json.decode()"),
            "test:1: bad argument #1 to 'decode' (string expected, got no value)");
}

TEST_F(LuaRapidJsonTest, NumbersKeepTheirKind) {
  // This number is 2^53 + 1, the first whole number a double can't hold, so any detour through a
  // float would change its last digit.
  EXPECT_EQ(Eval<std::string>("return math.type(json.decode('9007199254740993'))"), "integer");
  EXPECT_EQ(Eval<std::int64_t>("return json.decode('9007199254740993')"), 9007199254740993);
  EXPECT_EQ(Eval<std::int64_t>("return json.decode('-9223372036854775808')"),
            std::numeric_limits<std::int64_t>::min());
  // A fraction or an exponent makes the number a float even when its value is whole.
  EXPECT_EQ(Eval<std::string>("return math.type(json.decode('1.0'))"), "float");
  EXPECT_EQ(Eval<std::string>("return math.type(json.decode('1e2'))"), "float");
  // This is 2^64 - 1, too large for Lua's signed 64-bit integer, so it falls back to a float and
  // loses its exact value.
  EXPECT_EQ(Eval<std::string>("return math.type(json.decode('18446744073709551615'))"), "float");
  EXPECT_EQ(Eval<std::string>("return json.encode(9007199254740993)"), "9007199254740993");
  EXPECT_EQ(Eval<std::string>("return json.encode(math.mininteger)"), "-9223372036854775808");
  // 1.0 keeps its `.0`, so that decoding gives a float again and not an integer.
  EXPECT_EQ(Eval<std::string>("return json.encode({1.0, 0.1, 1e300, -2.5})"),
            "[1.0,0.1,1e300,-2.5]");
  // JSON has no notation for NaN or infinity, so encoding raises instead of writing text that no
  // parser would accept.
  EXPECT_THAT(ErrorOf("json.encode(0/0)"), HasSubstr("rapidjson.encode: cannot encode NaN"));
  EXPECT_THAT(ErrorOf("json.encode({math.huge})"), HasSubstr("cannot encode NaN or infinity"));
}

// Long fractions and exponents at the edges of double, which a peer controls (a game server's
// frame is decoded with this module): each is converted exactly, never read past its text.
TEST_F(LuaRapidJsonTest, NumbersAtTheEdgesOfDoubleAreExact) {
  struct Case {
    const char* json;
    double value;
  };
  // This is 1e-401, far below the smallest positive double, so the right answer is zero. The
  // second text forces the parser through thousands of digits that no longer affect the result.
  const std::string long_fraction = "0." + std::string(400, '0') + "1";
  const std::string long_digits = "1." + std::string(5000, '3');
  // The powers near -308 and -324 sit at the border to subnormal numbers and at the smallest
  // positive double; 1.7976931348623157e308 is the largest finite one. The long fraction is tried
  // alone and inside an array, where a bracket follows the last digit and the text doesn't end
  // there.
  for (const auto& [json, value] : std::vector<std::pair<std::string, double>>{
           {long_fraction, 0.0},
           {"[" + long_fraction + "]", 0.0},
           {long_digits, 1.3333333333333333},
           {"2.2250738585072011e-308", 2.2250738585072011e-308},
           {"4.9406564584124654e-324", 4.9406564584124654e-324},
           {"1.7976931348623157e308", 1.7976931348623157e308},
           {"0.1", 0.1},
           {"-0.0", -0.0},
           {"123.456e-789", 0.0}}) {
    state.SetGlobal("text", json);
    Exec("value = json.decode(text)");
    // The and/or form works for zero as well, because in Lua 0.0 counts as true; only nil or false
    // would fall through to the table.
    const double decoded = Eval<double>("return type(value) == 'table' and value[1] or value");
    EXPECT_EQ(decoded, value) << json.substr(0, 40);
    // 0.0 and -0.0 compare equal, so the sign needs a check of its own. The message shows 40
    // characters because the longest input has over 5000.
    EXPECT_EQ(std::signbit(decoded), std::signbit(value)) << json.substr(0, 40);
  }
  // Just past the largest double, the decoder raises and doesn't return infinity.
  EXPECT_THAT(ErrorOf("json.decode('1.8e308')"),
              HasSubstr("Number too big to be stored in double"));
}

TEST_F(LuaRapidJsonTest, StringsWithZerosRoundTrip) {
  // Escapes pass through two layers here: C++ turns `\\0` into `\0`, which Lua then reads as a
  // zero byte. The decode line doubles the backslashes once more so that JSON itself receives the
  // escape.
  EXPECT_EQ(Eval<std::string>("return json.encode('a\\0b')"), "\"a\\u0000b\"");
  EXPECT_EQ(Eval<std::string>("return json.decode('\"a\\\\u0000b\"')"), "a\0b"s);
  EXPECT_TRUE(Eval<bool>("local s = 'x\\0y\\1\\n\"' return json.decode(json.encode(s)) == s"));
  // next returns the key first, which shows that zero bytes survive in keys as well as in values.
  EXPECT_EQ(Eval<std::string>("local t = json.decode('{\"k\\\\u0000\":1}') return next(t)"),
            "k\0"s);
}

TEST_F(LuaRapidJsonTest, NullObjectsAndArrays) {
  // A Lua table can't store nil, so null decodes to a special value; with nil, `[null]` would turn
  // into an empty table and lose its element.
  EXPECT_TRUE(Eval<bool>("return json.decode('null') == json.null"));
  EXPECT_TRUE(Eval<bool>("return json.decode('[null]')[1] == json.null"));
  EXPECT_EQ(Eval<std::string>("return json.encode({json.null, true})"), "[null,true]");
  // An empty plain table could be either kind and is written as an object. The array mark or the
  // empty_table_as_array option changes that.
  EXPECT_EQ(Eval<std::string>("return json.encode({})"), "{}");
  EXPECT_EQ(Eval<std::string>("return json.encode(json.array())"), "[]");
  EXPECT_EQ(Eval<std::string>("return json.encode(json.object())"), "{}");
  EXPECT_EQ(Eval<std::string>("return json.encode(json.array({}))"), "[]");
  EXPECT_EQ(Eval<std::string>("return json.encode({}, {empty_table_as_array = true})"), "[]");
  // Decoded containers remember their kind, so empty ones come back as they were.
  EXPECT_EQ(Eval<std::string>("return json.encode(json.decode('{\"a\":[],\"b\":{}}'), "
                              "{sort_keys = true})"),
            "{\"a\":[],\"b\":{}}");
  EXPECT_THAT(ErrorOf("json.array(1)"), HasSubstr("table expected, got number"));
}

TEST_F(LuaRapidJsonTest, EncodeOptions) {
  // Lua leaves the order of table keys open, so only sort_keys makes the text predictable; it
  // applies to the nested object too.
  EXPECT_EQ(Eval<std::string>("return json.encode({b = 1, a = 2, c = {z = 1, y = 2}}, "
                              "{sort_keys = true})"),
            "{\"a\":2,\"b\":1,\"c\":{\"y\":2,\"z\":1}}");
  EXPECT_EQ(Eval<std::string>("return json.encode({a = {1, 2}}, {pretty = true})"),
            "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
  // The keys 1 and 3 leave a gap, so the table isn't a list. It is written as an object with the
  // numbers as string keys, and the gap isn't filled with null.
  EXPECT_EQ(Eval<std::string>("return json.encode({[1] = 'a', [3] = 'c'}, {sort_keys = true})"),
            "{\"1\":\"a\",\"3\":\"c\"}");
  EXPECT_EQ(Eval<std::string>("return json.encode({[1.5] = true})"), "{\"1.5\":true}");
}

TEST_F(LuaRapidJsonTest, EncodeRefusesWhatJsonCannotHold) {
  EXPECT_THAT(ErrorOf("json.encode(print)"), HasSubstr("cannot encode a value of type function"));
  EXPECT_THAT(ErrorOf("json.encode({[true] = 1})"),
              HasSubstr("table keys must be strings or numbers, not boolean"));
  // Cycles aren't tracked as such: a table that contains itself simply runs into the depth limit,
  // which is why the message names both causes.
  EXPECT_THAT(ErrorOf("local t = {} t.self = t json.encode(t)"),
              HasSubstr("nesting deeper than 1000 (or a reference cycle)"));
  // The outer table and 999 inner ones make exactly 1000 levels, the deepest that is allowed. Each
  // level writes two characters, the innermost as an empty object, which gives 2000.
  Exec("deep = {} local t = deep for i = 1, 999 do t[1] = {} t = t[1] end");
  EXPECT_EQ(Eval<std::string>("return json.encode(deep)").size(), 2000u);
  // `deep` is a global and so survives from the Exec above; this walks to its innermost table and
  // adds one more level, the first that is refused.
  EXPECT_THAT(ErrorOf("local t = deep while t[1] do t = t[1] end t[1] = {} json.encode(deep)"),
              HasSubstr("nesting deeper than 1000"));
}

}  // namespace
}  // namespace hearth::lua

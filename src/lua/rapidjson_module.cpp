/*
 * Gives Lua scripts a JSON module whose decode and encode mirror each other. Decoding runs a
 * streaming reader that drives LuaBuilder, which assembles the value directly on the Lua stack;
 * encoding walks the value recursively with Encoder and writes into a string buffer. What a plain
 * table cannot express travels beside it: a marker metatable tells an object from an array, and a
 * light userdata stands for null. Failures inside the two bodies are C++ exceptions, so both run
 * under detail::Protect. OpenRapidJson registers an opener that builds the module table when a
 * script requires it.
 */
#include "lua/rapidjson_module.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/argument_error.h"
#include "lua/callable.h"
#include "lua/state.h"

namespace hearth::lua {

namespace {
constexpr const char* kModuleName = "rapidjson";
constexpr const char* kJsonType = "__jsontype";
constexpr const char* kObjectKind = "object";
constexpr const char* kArrayKind = "array";
// Deeper documents are refused both ways; it also stops reference cycles when encoding.
constexpr int kMaxDepth = 1000;

// Registry keys of the two marker metatables, and the address behind rapidjson.null.
char object_marker;
char array_marker;
char null_sentinel;

// Pushes exactly one value, the metatable {__jsontype = kind}, on both paths. The first call for a
// key builds it and stores it in the registry under the key's address; later calls find it there,
// so all tables marked with one kind share one metatable.
void PushMarker(lua_State* L, char* key, const char* kind) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 1);
  lua_pushstring(L, kind);
  lua_setfield(L, -2, kJsonType);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

bool IsNull(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TLIGHTUSERDATA && lua_touserdata(L, index) == &null_sentinel;
}

// ---- decode ---------------------------------------------------------------------------------

// Builds the Lua value on the stack as the reader reports it: each open container sits on the
// stack, with an object's pending key above it.
class LuaBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LuaBuilder> {
 public:
  explicit LuaBuilder(lua_State* L) : L_(L) {}

  bool Null() {
    lua_pushlightuserdata(L_, &null_sentinel);
    return Add();
  }
  bool Bool(bool value) {
    lua_pushboolean(L_, value);
    return Add();
  }
  bool Int(int value) { return Integer(value); }
  bool Uint(unsigned value) { return Integer(value); }
  bool Int64(std::int64_t value) { return Integer(value); }
  // Lua integers are signed 64-bit, so casting a larger value would turn it negative;
  // 9223372036854775808 is pushed as the float 2^63 instead.
  bool Uint64(std::uint64_t value) {
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<lua_Integer>::max())) {
      return Integer(static_cast<lua_Integer>(value));
    }
    lua_pushnumber(L_, static_cast<lua_Number>(value));
    return Add();
  }
  bool Double(double value) {
    lua_pushnumber(L_, value);
    return Add();
  }
  // Numbers arrive as their text (the reader's own decimal conversion is not used: its
  // full-precision path reads out of bounds on long fractions) and are converted exactly here:
  // an integer that fits 64 bits as an integer, anything else as the nearest double.
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    const char* end = text + length;
    // Text with a point or an exponent skips the integer attempts: 1e2 becomes the float 100.0,
    // while 100 stays an integer. 18446744073709551615 fails as int64, fits uint64 and reaches
    // Uint64, which pushes a float; a longer integer falls through to the double conversion below.
    if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
      std::int64_t integer = 0;
      if (auto [at, error] = std::from_chars(text, end, integer);
          error == std::errc() && at == end) {
        return Int64(integer);
      }
      std::uint64_t natural = 0;
      if (auto [at, error] = std::from_chars(text, end, natural);
          error == std::errc() && at == end) {
        return Uint64(natural);
      }
    }
    double number = 0;
    auto [at, error] = std::from_chars(text, end, number);
    if (error == std::errc::result_out_of_range) {
      // Underflow rounds to zero, overflow is refused; the reader hands over a copy of the
      // number that ends with a zero byte, which strtod needs.
      number = std::strtod(text, nullptr);
      if (std::isinf(number))
        return Fail(rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig));
    } else if (error != std::errc() || at != end) {
      return Fail(rapidjson::GetParseError_En(rapidjson::kParseErrorValueInvalid));
    }
    return Double(number);
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    lua_pushlstring(L_, text, length);
    return Add();
  }
  // Pushes the key without calling Add: it waits above its table until the value arrives and Add
  // stores both.
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    lua_pushlstring(L_, text, length);
    return true;
  }
  bool StartObject() { return Open(&object_marker, kObjectKind, -1); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(&array_marker, kArrayKind, 0); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

  const char* failure() const { return failure_; }

 private:
  bool Integer(lua_Integer value) {
    lua_pushinteger(L_, value);
    return Add();
  }
  // Stores the value on top into the open container (the root stays on the stack).
  bool Add() {
    if (open_.empty()) return true;
    lua_Integer& next = open_.back();
    // A negative counter marks an object, where the stack reads table, key, value; rawset pops the
    // last two, and a repeated key overwrites the earlier value. In an array the counter is the
    // last index used, so [10,20] takes it from 0 to 1 to 2 and fills t[1] and t[2].
    if (next < 0) {
      lua_rawset(L_, -3);
    } else {
      lua_rawseti(L_, -2, ++next);
    }
    return true;
  }
  bool Open(char* marker, const char* kind, lua_Integer first) {
    if (static_cast<int>(open_.size()) >= kMaxDepth) return Fail("nesting deeper than 1000");
    if (!lua_checkstack(L_, 4)) return Fail("not enough Lua stack");
    lua_newtable(L_);
    PushMarker(L_, marker, kind);
    lua_setmetatable(L_, -2);
    open_.push_back(first);
    return true;
  }
  bool Close() {
    // The finished container must leave open_ first, so that Add stores it into its parent; still
    // listed, it would be treated as its own parent.
    open_.pop_back();
    return Add();
  }
  // Returning false makes the reader stop with a general termination error, so the real reason is
  // kept here and DecodeBody prefers it.
  bool Fail(const char* reason) {
    failure_ = reason;
    return false;
  }

  lua_State* L_;
  std::vector<lua_Integer> open_;  // per open container: -1 for objects, else the last index
  const char* failure_ = nullptr;
};

std::string DecodeMessage(const char* reason, std::size_t offset) {
  return fmt::format("rapidjson.decode: {} (at offset {})", reason, offset);
}

int DecodeBody(lua_State* L) {
  size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  if (text == nullptr) throw ArgumentError(1, "string");
  // Keeps the text at index 1, since the stream reads from that Lua string, and drops extra
  // arguments; the finished root then sits on top for the return.
  lua_settop(L, 1);
  rapidjson::MemoryStream stream(text, length);
  LuaBuilder builder(L);
  rapidjson::Reader reader;
  // The iterative parser keeps its state off the C++ call stack, so nesting costs no recursion;
  // the second flag sends each number to RawNumber as text.
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
  const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
  if (result.IsError()) {
    const char* reason = builder.failure() != nullptr ? builder.failure()
                                                      : rapidjson::GetParseError_En(result.Code());
    throw std::runtime_error(DecodeMessage(reason, result.Offset()));
  }
  // The stream reads a zero byte as its end, so a document must have consumed everything.
  if (stream.Tell() != length)
    throw std::runtime_error(DecodeMessage("unexpected data after the document", stream.Tell()));
  return 1;
}

// Bad input leaves DecodeBody as a C++ exception, which must not travel through Lua's own C
// frames, so the body is called through detail::Protect.
int Decode(lua_State* L) {
  return detail::Protect(L, [L] { return DecodeBody(L); });
}

// ---- encode ---------------------------------------------------------------------------------

struct EncodeOptions {
  bool pretty = false;
  bool sort_keys = false;
  bool empty_table_as_array = false;
};

enum class TableKind { kObject, kArray };

// An object key both as written and as stored. text is the JSON name; type with integer or number
// rebuilds the Lua key, since looking up "1" would not find a value stored under the integer 1. A
// type of -LUA_TNUMBER marks a float key such as 1.5.
struct ObjectKey {
  std::string text;
  int type;
  lua_Integer integer;
  lua_Number number;
};

// Writes one Lua value through a RapidJSON writer, compact or pretty depending on Writer. It holds
// references to the writer and the options, so both must outlive it. Table access is raw
// throughout, so no script metamethod runs while these C++ frames are live.
template <class Writer>
class Encoder {
 public:
  Encoder(lua_State* L, Writer& writer, const EncodeOptions& options)
      : L_(L), writer_(writer), options_(options) {}

  // index must be absolute: nested writes push values, which would shift a relative one. The stack
  // is as high after the call as before it.
  void Write(int index) {
    switch (lua_type(L_, index)) {
      case LUA_TNIL:
      case LUA_TNONE:
        writer_.Null();
        return;
      case LUA_TBOOLEAN:
        writer_.Bool(lua_toboolean(L_, index) != 0);
        return;
      case LUA_TNUMBER:
        return WriteNumber(index);
      case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L_, index, &length);
        writer_.String(text, static_cast<rapidjson::SizeType>(length));
        return;
      }
      case LUA_TTABLE:
        return WriteTable(index);
      case LUA_TLIGHTUSERDATA:
        if (IsNull(L_, index)) {
          writer_.Null();
          return;
        }
        break;
      default:
        break;
    }
    Fail(fmt::format("cannot encode a value of type {}", luaL_typename(L_, index)));
  }

 private:
  void WriteNumber(int index) {
    if (lua_isinteger(L_, index)) {
      writer_.Int64(lua_tointeger(L_, index));
      return;
    }
    const lua_Number number = lua_tonumber(L_, index);
    if (!std::isfinite(number)) Fail("cannot encode NaN or infinity");
    writer_.Double(number);
  }

  void WriteTable(int index) {
    // Counts only the tables on the current path, since it drops again on return: a thousand
    // sibling tables in one array reach depth 2, while t.self = t runs up to 1001 and stops.
    if (++depth_ > kMaxDepth) Fail("nesting deeper than 1000 (or a reference cycle)");
    if (!lua_checkstack(L_, 4)) Fail("not enough Lua stack");
    lua_Integer count = 0;
    if (KindOf(index, &count) == TableKind::kArray) {
      WriteArray(index, count);
    } else {
      WriteObject(index);
    }
    --depth_;
  }

  // A marker metatable decides; otherwise keys 1..n and nothing else make an array.
  TableKind KindOf(int index, lua_Integer* count) {
    if (luaL_getmetafield(L_, index, kJsonType) != LUA_TNIL) {
      // Any __jsontype other than the string "array" means object, even one that is not a string.
      const bool array =
          lua_type(L_, -1) == LUA_TSTRING && std::string(lua_tostring(L_, -1)) == kArrayKind;
      // The raw length becomes a marked array's count, so WriteArray writes indices 1 to that
      // length and no other keys; for an object the count is not read.
      lua_pop(L_, 1);
      *count = static_cast<lua_Integer>(lua_rawlen(L_, index));
      return array ? TableKind::kArray : TableKind::kObject;
    }
    lua_Integer entries = 0;
    lua_Integer largest = 0;
    bool sequence = true;
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      lua_pop(L_, 1);
      ++entries;
      if (sequence && lua_isinteger(L_, -1) && lua_tointeger(L_, -1) >= 1) {
        largest = std::max(largest, lua_tointeger(L_, -1));
      } else {
        sequence = false;
      }
    }
    *count = entries;
    if (entries == 0) return options_.empty_table_as_array ? TableKind::kArray : TableKind::kObject;
    // Keys are distinct, so n integers from 1 up whose largest is n must be exactly 1..n. {1,2,3}
    // has 3 entries and largest 3, an array; keys 1 and 3 give 2 entries and largest 3, an object.
    return sequence && largest == entries ? TableKind::kArray : TableKind::kObject;
  }

  void WriteArray(int index, lua_Integer count) {
    writer_.StartArray();
    for (lua_Integer i = 1; i <= count; ++i) {
      // A hole in a marked array reads as nil and is written as null, so later elements keep their
      // positions.
      lua_rawgeti(L_, index, i);
      Write(lua_gettop(L_));
      lua_pop(L_, 1);
    }
    writer_.EndArray();
  }

  void WriteObject(int index) {
    // Collecting the keys first keeps lua_next's key off the stack while nested values are
    // written, and gives sort_keys a list to order.
    std::vector<ObjectKey> keys = CollectKeys(index);
    if (options_.sort_keys) {
      // Compares the text, not the number, so the keys 9 and 10 come out as "10", "9".
      std::sort(keys.begin(), keys.end(),
                [](const ObjectKey& a, const ObjectKey& b) { return a.text < b.text; });
    }
    writer_.StartObject();
    for (const ObjectKey& key : keys) {
      writer_.Key(key.text.data(), static_cast<rapidjson::SizeType>(key.text.size()));
      PushKey(key);
      lua_rawget(L_, index);
      Write(lua_gettop(L_));
      lua_pop(L_, 1);
    }
    writer_.EndObject();
  }

  std::vector<ObjectKey> CollectKeys(int index) {
    std::vector<ObjectKey> keys;
    lua_pushnil(L_);
    while (lua_next(L_, index) != 0) {
      lua_pop(L_, 1);
      ObjectKey key{{}, lua_type(L_, -1), 0, 0};
      if (key.type == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L_, -1, &length);
        key.text.assign(text, length);
      } else if (key.type == LUA_TNUMBER) {
        // Both readings are taken and type tells PushKey which one is exact: an integer above 2^53
        // may not survive as a double, and 1.5 has no integer form.
        key.integer = lua_tointeger(L_, -1);
        key.number = lua_tonumber(L_, -1);
        key.type = lua_isinteger(L_, -1) ? LUA_TNUMBER : -LUA_TNUMBER;
        // Converting a copy keeps lua_next's key intact.
        lua_pushvalue(L_, -1);
        key.text = lua_tostring(L_, -1);
        lua_pop(L_, 1);
      } else {
        lua_pop(L_, 1);
        Fail(fmt::format("table keys must be strings or numbers, not {}",
                         lua_typename(L_, key.type)));
      }
      keys.push_back(std::move(key));
    }
    return keys;
  }

  void PushKey(const ObjectKey& key) {
    if (key.type == LUA_TSTRING) {
      lua_pushlstring(L_, key.text.data(), key.text.size());
    } else if (key.type == LUA_TNUMBER) {
      lua_pushinteger(L_, key.integer);
    } else {
      lua_pushnumber(L_, key.number);
    }
  }

  [[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error(fmt::format("rapidjson.encode: {}", reason));
  }

  lua_State* L_;
  Writer& writer_;
  const EncodeOptions& options_;
  int depth_ = 0;
};

// Anything but a table, nil included, gives the defaults. Lua truth applies, so an absent field is
// false and 0 counts as true. The three values pile up until the single pop, so index must be
// absolute.
EncodeOptions ReadOptions(lua_State* L, int index) {
  EncodeOptions options;
  if (!lua_istable(L, index)) return options;
  lua_getfield(L, index, "pretty");
  options.pretty = lua_toboolean(L, -1) != 0;
  lua_getfield(L, index, "sort_keys");
  options.sort_keys = lua_toboolean(L, -1) != 0;
  lua_getfield(L, index, "empty_table_as_array");
  options.empty_table_as_array = lua_toboolean(L, -1) != 0;
  lua_pop(L, 3);
  return options;
}

int EncodeBody(lua_State* L, const EncodeOptions& options) {
  rapidjson::StringBuffer buffer;
  if (options.pretty) {
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    Encoder encoder(L, writer, options);
    encoder.Write(1);
  } else {
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    Encoder encoder(L, writer, options);
    encoder.Write(1);
  }
  lua_settop(L, 0);
  lua_pushlstring(L, buffer.GetString(), buffer.GetSize());
  return 1;
}

int Encode(lua_State* L) {
  // encode() without an argument is an error, while encode(nil) passes and gives null.
  luaL_checkany(L, 1);
  // Options are read first: their fields may run metamethods, which must not cross C++ frames.
  const EncodeOptions options = ReadOptions(L, 2);
  lua_settop(L, 1);
  return detail::Protect(L, [L, &options] { return EncodeBody(L, options); });
}

// Marks the caller's own table and returns it; the marker takes the place of whatever metatable it
// had. With nil or no argument a new table is marked, so encode(array()) gives [].
int MarkTable(lua_State* L, char* marker, const char* kind) {
  if (lua_isnoneornil(L, 1)) {
    lua_settop(L, 0);
    lua_newtable(L);
  } else {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
  }
  PushMarker(L, marker, kind);
  lua_setmetatable(L, 1);
  return 1;
}

int MakeObject(lua_State* L) {
  return MarkTable(L, &object_marker, kObjectKind);
}
int MakeArray(lua_State* L) {
  return MarkTable(L, &array_marker, kArrayKind);
}
}  // namespace

namespace {
// The module's members as scripts see them, null last: the opener builds the table from this
// list and OpenRapidJson documents the same list.
struct Member {
  const char* name;
  lua_CFunction function;  // null for rapidjson.null
  std::vector<detail::ParameterDoc> parameters;
  const char* results;
  const char* description;
};

const std::vector<Member>& Members() {
  static const std::vector<Member> members = {
      {"decode",
       &Decode,
       {{"text", "string"}},
       "any",
       "the value of a JSON document: objects and arrays become tables that encode gives back "
       "as objects and arrays, null becomes rapidjson.null, integers stay integers; a malformed "
       "document, data after it or nesting deeper than 1000 raises an error naming the offset"},
      {"encode",
       &Encode,
       {{"value", "any"}, {"options", "table"}},
       "string",
       "the JSON text of value (nil and rapidjson.null give null); a table marked by object() "
       "or array() (or by decode) keeps its kind, any other is an array when its keys are "
       "exactly 1..n; options (may be nil): pretty (indented), sort_keys (object keys in "
       "order), empty_table_as_array (an unmarked empty table gives []); functions, userdata, "
       "NaN, infinity, keys that are neither strings nor numbers and nesting deeper than 1000 "
       "(or a cycle) raise an error"},
      {"object",
       &MakeObject,
       {{"table", "table"}},
       "table",
       "table (a new one when nil), marked to encode as a JSON object, even when empty"},
      {"array",
       &MakeArray,
       {{"table", "table"}},
       "table",
       "table (a new one when nil), marked to encode as a JSON array, even when empty"},
      {"null",
       nullptr,
       {},
       "lightuserdata",
       "the JSON null, kept in tables where nil would vanish"},
  };
  return members;
}

constexpr const char* kModuleDescription =
    "JSON for scripts, after `local rapidjson = require(\"rapidjson\")`";
}  // namespace

int OpenRapidJsonModule(lua_State* L) {
  const std::vector<Member>& members = Members();
  // Sized for the functions, as luaL_newlib would, with null added last.
  lua_createtable(L, 0, static_cast<int>(members.size()) - 1);
  for (const Member& member : members) {
    if (member.function != nullptr) {
      lua_pushcfunction(L, member.function);
    } else {
      // The same address that IsNull compares, so rapidjson.null in a script equals a decoded null
      // and encodes as null.
      lua_pushlightuserdata(L, &null_sentinel);
    }
    lua_setfield(L, -2, member.name);
  }
  return 1;
}

// Puts the opener into package.preload, where require finds it by name; the module table is not
// built until then. luaL_getsubtable creates the preload table when it is missing, so this also
// works before the package library is opened.
void OpenRapidJson(State& state) {
  lua_State* L = state.get();
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, &OpenRapidJsonModule);
  lua_setfield(L, -2, kModuleName);
  lua_pop(L, 1);

  detail::ModuleDoc doc{kModuleName, kModuleDescription, {}};
  for (const Member& member : Members()) {
    doc.members.push_back({member.name, member.function != nullptr, member.parameters,
                           member.results, member.description});
  }
  state.registry().AddModule(std::move(doc));
}

}  // namespace hearth::lua

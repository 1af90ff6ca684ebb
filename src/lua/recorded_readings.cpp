#include "lua/recorded_readings.h"

#include <fmt/format.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/replay/recording.h"

namespace hearth::lua {

namespace {
// A text reading of a value that may be nil: "=" and the text, or empty for nil.
constexpr char kReadingValue = '=';

// The original function is upvalue 1, the reading's name upvalue 2. Calls that pass a value to
// convert (os.time(t), os.date(f, t)) read nothing from outside and go straight through.
int RecordedCall(lua_State* L, int pure_from_args) {
  const int args = lua_gettop(L);
  // Named with its text arguments (os.getenv "HOME", os.date "%c"), before the call takes them.
  std::string name = lua_tostring(L, lua_upvalueindex(2));
  for (int i = 1; i <= args; ++i) {
    if (lua_type(L, i) == LUA_TSTRING) name += fmt::format(" \"{}\"", lua_tostring(L, i));
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, args, 1);
  engine::Recording* recording = engine::Recording::Active();
  if (recording == nullptr || args >= pure_from_args) return 1;
  if (lua_type(L, -1) == LUA_TNUMBER) {
    const bool integer = lua_isinteger(L, -1) != 0;
    const double value = recording->Reading(name, static_cast<double>(lua_tonumber(L, -1)));
    lua_pop(L, 1);
    if (integer && std::floor(value) == value) {
      lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else {
      lua_pushnumber(L, value);
    }
    return 1;
  }
  if (lua_type(L, -1) != LUA_TSTRING && !lua_isnil(L, -1)) return 1;  // os.date("*t"): a table
  std::string live;
  if (lua_type(L, -1) == LUA_TSTRING) live = kReadingValue + std::string(lua_tostring(L, -1));
  const std::string value = recording->Reading(name, live);
  lua_pop(L, 1);
  if (value.empty() || value[0] != kReadingValue) {
    lua_pushnil(L);
  } else {
    lua_pushlstring(L, value.data() + 1, value.size() - 1);
  }
  return 1;
}

int RecordedTime(lua_State* L) { return RecordedCall(L, 1); }
int RecordedClock(lua_State* L) { return RecordedCall(L, 1000); }
int RecordedDate(lua_State* L) { return RecordedCall(L, 2); }
int RecordedGetenv(lua_State* L) { return RecordedCall(L, 1000); }

void WrapOsFunction(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_getglobal(L, "os");
  if (!lua_istable(L, -1)) return lua_pop(L, 1);
  lua_getfield(L, -1, name);
  if (!lua_isfunction(L, -1)) return lua_pop(L, 2);
  lua_pushstring(L, fmt::format("os.{}", name).c_str());
  lua_pushcclosure(L, wrapper, 2);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}
}  // namespace

void RecordOutsideReadings(lua_State* L) {
  engine::Recording* recording = engine::Recording::Active();
  if (recording == nullptr) return;
  WrapOsFunction(L, "time", &RecordedTime);
  WrapOsFunction(L, "clock", &RecordedClock);
  WrapOsFunction(L, "date", &RecordedDate);
  WrapOsFunction(L, "getenv", &RecordedGetenv);
  // Lua seeds math.random from the clock and an address: the seed is a reading too.
  const double live = static_cast<double>(std::random_device{}() & 0xFFFFFFu);
  const double seed = recording->Reading("the seed of math.random", live);
  lua_getglobal(L, "math");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "randomseed");
    if (lua_isfunction(L, -1)) {
      lua_pushinteger(L, static_cast<lua_Integer>(seed));
      lua_call(L, 1, 0);
    } else {
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}

}  // namespace hearth::lua

/*
 * Writes script values of whatever type to the engine's log as information, warning or error
 * lines. Converting an argument to LogText turns the Lua value into text before the logging lambda
 * runs, so the lambdas deal with plain strings. They keep a reference to the engine's logger,
 * which must therefore outlive the Lua state.
 */
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {
namespace {
// A log argument: any value, as tostring shows it.
struct LogText {
  // An owned copy, since the Lua string it comes from is popped before the logger sees it.
  std::string text;
};

// Runs as the function called by lua_pcall in Get, with the value to convert as its first
// argument. An error raised by luaL_tolstring therefore ends at that pcall.
int ToText(lua_State* L) {
  luaL_tolstring(L, 1, nullptr);
  return 1;
}
}  // namespace
}  // namespace hearth::lua::platform

namespace hearth::lua {

template <>
struct Stack<platform::LogText> {
  // tostring runs under protection: a failing __tostring must not jump over C++ frames; its
  // message is logged instead.
  static platform::LogText Get(lua_State* L, int index) {
    // A relative index such as -1 would name the pushed function after the next push, so it is
    // made absolute first.
    index = lua_absindex(L, index);
    // Two slots cover the function and its argument; the call then replaces both with one result.
    if (!lua_checkstack(L, 2)) detail::ThrowStackOverflow();
    lua_pushcfunction(L, &platform::ToText);
    lua_pushvalue(L, index);
    // The status can be ignored because one result is asked for: success leaves the text on the
    // stack and failure leaves the error value, so a single value is there to read and pop.
    lua_pcall(L, 1, 1, 0);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // An error value that is neither a string nor a number, such as a table, gives a null pointer
    // and becomes empty text. Passing the length keeps zero bytes inside the string.
    platform::LogText value{text != nullptr ? std::string(text, length) : std::string()};
    lua_pop(L, 1);
    return value;
  }
  // The same score for whatever value is passed, nil and tables included, so no type is turned
  // away.
  static int Score(lua_State*, int) { return kConvertible; }
  static const char* Name(detail::Registry&) { return "any"; }
};

}  // namespace hearth::lua

namespace hearth::lua::platform {

void RegisterLog(State& state, engine::Engine& engine) {
  using engine::LogType;
  Enum<LogType>(state, "LogType",
                {{"Error", LogType::Error},
                 {"Assert", LogType::Assert},
                 {"Warning", LogType::Warning},
                 {"Log", LogType::Log},
                 {"Exception", LogType::Exception}},
                "The kind of a log line, as log handlers receive it");

  engine::Logger& log = engine.log();
  Class<engine::Logger>(state, "Log", "The engine's log (console, log file and log handlers)")
      .Static(
          "Info", [&log](const LogText& m) { log.Info(m.text); }, {"value"},
          "an information line (any value, as tostring shows it)")
      .Static(
          "Log", [&log](const LogText& m) { log.Info(m.text); }, "the same as Info")
      .Static(
          "Warning", [&log](const LogText& m) { log.Warning(m.text); }, "a warning line")
      .Static(
          "Error", [&log](const LogText& m) { log.Error(m.text); }, "an error line");
}

}  // namespace hearth::lua::platform

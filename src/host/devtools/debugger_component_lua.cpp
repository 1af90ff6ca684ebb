/*
 * Describes the debugger window to Lua: its show and hide methods, tab, level filters, counts and
 * input line, each bound to the component's public members. The four log levels go through one
 * helper that makes a flag and a count for each. Tabs cross the boundary as names rather than
 * numbers, and an unknown name is refused before it reaches the component. The class is described
 * first, then given the "Debugger" entry under which scripts find the window.
 */
#include "host/devtools/debugger_component_lua.h"

#include <stdexcept>
#include <string>

#include "host/app/client_app_lua.h"
#include "host/devtools/debugger_component.h"
#include "lua/class.h"

namespace hearth::devtools {

namespace {
using DC = DebuggerComponent;

// One level's filter flag and count, for the four levels.
void RegisterDebuggerLevel(lua::Class<DC>& cls, DebuggerLevel level, const char* name,
                           const char* shown_text, const char* count_text) {
  // The lambdas capture `level` by value because they are called long after this function has
  // returned. The property names are built from `name`: "Info" gives ShowInfo, which can be read
  // and set, and InfoCount, which has a getter only.
  cls.Property(
         std::string("Show") + name, [level](const DC& d) { return d.LevelShown(level); },
         [level](DC& d, bool shown) { d.SetLevelShown(level, shown); }, shown_text)
      .Property(
          std::string(name) + "Count", [level](const DC& d) { return d.log().count(level); },
          count_text);
}
}  // namespace

void RegisterDebuggerComponentScript(lua::State& state, engine::Engine&) {
  lua::Class<DC> cls(state, "DebuggerComponent",
                     "The in-game debugger window drawn over the game: the log with filters and "
                     "the console, system and memory information, the frame profile. The "
                     "backquote key or F1 toggles it");
  cls.Base<framework::FrameworkComponent>()
      .Property("ActiveWindow", &DC::ActiveWindow, &DC::SetActiveWindow,
                "whether the window is shown; setting it shows or hides it")
      .Method("Show", &DC::Show, "shows the window")
      .Method("Hide", &DC::Hide, "hides the window (it then costs nothing per frame)")
      .Method("Toggle", &DC::Toggle, "shows the window when hidden, else hides it")
      .Property(
          "CurrentTab", [](const DC& d) { return std::string(DC::TabName(d.CurrentTab())); },
          [](DC& d, const std::string& name) {
            DC::Tab tab{};
            // The throw comes before SetTab, so a misspelt name leaves the current tab as it was,
            // and the message repeats the name that was given.
            if (!DC::TabOf(name, tab)) {
              throw std::invalid_argument(
                  "CurrentTab: expected \"Console\", \"Information\", \"Memory\" or \"Profiler\", "
                  "got \"" +
                  name + "\"");
            }
            d.SetTab(tab);
          },
          "the tab shown: \"Console\", \"Information\", \"Memory\" or \"Profiler\"");
  // Only the four log levels get a flag and a count. Command, Output and Failure lines are neither
  // filtered nor counted, so they have no properties here.
  RegisterDebuggerLevel(cls, DebuggerLevel::Info, "Info", "whether the console shows info lines",
                        "info lines logged since the last clear");
  RegisterDebuggerLevel(cls, DebuggerLevel::Warning, "Warning",
                        "whether the console shows warnings",
                        "warnings logged since the last clear");
  RegisterDebuggerLevel(cls, DebuggerLevel::Error, "Error",
                        "whether the console shows errors (and asserts)",
                        "errors and asserts logged since the last clear");
  RegisterDebuggerLevel(cls, DebuggerLevel::Fatal, "Fatal",
                        "whether the console shows fatal lines (exceptions)",
                        "exceptions logged since the last clear");
  // Includes console entries and lines a filter hides, but not those the ring has dropped. After
  // 600 info lines in an empty log, InfoCount is 600 while this is 500.
  cls.Property(
         "LogLineCount", [](const DC& d) { return static_cast<std::int64_t>(d.log().size()); },
         "log and console lines the window keeps now")
      .Property(
          "MaxLogLines",
          [](const DC&) { return static_cast<std::int64_t>(DebuggerLog::kMaxLines); },
          "the most lines the window keeps (the oldest go first)")
      .Field("m_ToggleKeys", &DC::m_ToggleKeys,
             "whether the backquote key and F1 toggle the window (scripts and --debugger always "
             "can)")
      .Method("ClearLog", &DC::ClearLog, "forgets the kept lines and the counts")
      .Property(
          "ConsoleInput", [](const DC& d) { return d.input_line(); },
          [](DC& d, const std::string& line) { d.SetInputLine(line); },
          "the console's input line as typed so far (Return evaluates it)");
  RegisterClientAppEntry<DC>(state, "Debugger",
                             "the framework's debugger window (DebuggerComponent)");
}

}  // namespace hearth::devtools

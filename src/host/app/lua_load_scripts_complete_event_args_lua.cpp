/*
 * Adds the two progress counters and the Fill that sets them together to the shared event-argument
 * class for Lua.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/lua_load_scripts_complete_event_args.h"

namespace hearth {

void RegisterLuaLoadScriptsCompleteEventArgsScript(lua::State& state, engine::Engine&) {
  // Clear resets neither counter, so a script that acquires an instance must call Fill or it
  // carries the previous pair.
  EventArgsClass<LuaLoadScriptsCompleteEventArgs>(state, "LuaLoadScriptsCompleteEventArgs",
                                                  "Scripts report one more script loaded")
      .Field("Progress", &LuaLoadScriptsCompleteEventArgs::Progress, "scripts loaded so far")
      .Field("MaxProgress", &LuaLoadScriptsCompleteEventArgs::MaxProgress, "scripts to load")
      .Method("Fill", &LuaLoadScriptsCompleteEventArgs::Fill,
              "Fill(progress, maxProgress): returns self");
}

}  // namespace hearth

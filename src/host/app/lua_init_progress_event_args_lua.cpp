/*
 * Adds the progress value and its Fill to the shared event-argument class for Lua.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/lua_init_progress_event_args.h"

namespace hearth {

void RegisterLuaInitProgressEventArgsScript(lua::State& state, engine::Engine&) {
  // Clear does nothing here, so an acquired instance shows the last Progress until Fill overwrites
  // it.
  EventArgsClass<LuaInitProgressEventArgs>(state, "LuaInitProgressEventArgs",
                                           "Scripts report their initialisation progress")
      .Field("Progress", &LuaInitProgressEventArgs::Progress, "the progress reached")
      .Method("Fill", &LuaInitProgressEventArgs::Fill, "Fill(progress): returns self");
}

}  // namespace hearth

/*
 * Makes the Lua host's five event argument types available to scripts. Each goes through the
 * EventArgsClass template with its script name and a description, and the engine parameter is
 * unused.
 */
#include "host/luahost/lua_events.h"
#include "host/luahost/luahost_lua.h"
#include "lua/platform/event_args_lua.h"

namespace hearth {

void RegisterLuaEventArgsScript(lua::State& state, engine::Engine&) {
  using lua::platform::EventArgsClass;
  // The Fill text names its arguments in the order LuaEventArgs::Fields() lists them, id first and
  // then the value; change both together.
  EventArgsClass<LuaEventArgs>(state, "LuaEventArgs",
                               "A script-level event: a script id and any value",
                               "Fill(luaEventid, userData): sets both, returns self");
  // This type declares no fields of its own, and its call is the only one here without a Fill
  // text.
  EventArgsClass<LuaInitCompleteEventArgs>(state, "LuaInitCompleteEventArgs",
                                           "Scripts report that their initialisation is complete");
  EventArgsClass<LuaInitProgressEventArgs>(state, "LuaInitProgressEventArgs",
                                           "Scripts report their initialisation progress",
                                           "Fill(progress): returns self");
  EventArgsClass<LuaLoadScriptsCompleteEventArgs>(state, "LuaLoadScriptsCompleteEventArgs",
                                                  "Scripts report one more script loaded",
                                                  "Fill(progress, maxProgress): returns self");
  EventArgsClass<LuaLoadScriptsAllCompleteEventArgs>(state, "LuaLoadScriptsAllCompleteEventArgs",
                                                     "Scripts report every script loaded",
                                                     "Fill(): returns self");
}

}  // namespace hearth

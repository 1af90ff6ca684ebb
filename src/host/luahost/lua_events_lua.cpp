#include "host/luahost/lua_events.h"
#include "host/luahost/luahost_lua.h"
#include "lua/platform/event_args_lua.h"

namespace hearth {

void RegisterLuaEventArgsScript(lua::State& state, engine::Engine&) {
  using lua::platform::EventArgsClass;
  using lua::platform::FillFunction;
  EventArgsClass<LuaEventArgs>(state, "LuaEventArgs",
                               "A script-level event: a script id and any value")
      .Method("Fill", FillFunction<LuaEventArgs>(),
              "Fill(luaEventid, userData): sets both, returns self");
  EventArgsClass<LuaInitCompleteEventArgs>(state, "LuaInitCompleteEventArgs",
                                           "Scripts report that their initialisation is complete");
  EventArgsClass<LuaInitProgressEventArgs>(state, "LuaInitProgressEventArgs",
                                           "Scripts report their initialisation progress")
      .Method("Fill", FillFunction<LuaInitProgressEventArgs>(), "Fill(progress): returns self");
  EventArgsClass<LuaLoadScriptsCompleteEventArgs>(state, "LuaLoadScriptsCompleteEventArgs",
                                                  "Scripts report one more script loaded")
      .Method("Fill", FillFunction<LuaLoadScriptsCompleteEventArgs>(),
              "Fill(progress, maxProgress): returns self");
  EventArgsClass<LuaLoadScriptsAllCompleteEventArgs>(state, "LuaLoadScriptsAllCompleteEventArgs",
                                                     "Scripts report every script loaded")
      .Method("Fill", FillFunction<LuaLoadScriptsAllCompleteEventArgs>(), "Fill(): returns self");
}

}  // namespace hearth

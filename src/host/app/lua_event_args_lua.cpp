/*
 * Adds the script id, the carried value and Fill to the shared event-argument class for Lua.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/lua_event_args.h"

namespace hearth {

void RegisterLuaEventArgsScript(lua::State& state, engine::Engine&) {
  // A script can see 0 in LuaEventID on a new instance and -1 on one cleared by the pool.
  EventArgsClass<LuaEventArgs>(state, "LuaEventArgs",
                               "A script-level event: a script id and any value")
      .Field("LuaEventID", &LuaEventArgs::LuaEventID, "the script's event id (-1 after Clear)")
      .Field("UserData", &LuaEventArgs::UserData, "any value carried to the subscribers")
      .Method("Fill", &LuaEventArgs::Fill, "Fill(luaEventid, userData): sets both, returns self");
}

}  // namespace hearth

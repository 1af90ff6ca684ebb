/*
 * Exposes an event without data to Lua: the shared event-argument class is the whole of its script
 * interface, with no Fill.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/lua_init_complete_event_args.h"

namespace hearth {

void RegisterLuaInitCompleteEventArgsScript(lua::State& state, engine::Engine&) {
  EventArgsClass<LuaInitCompleteEventArgs>(state, "LuaInitCompleteEventArgs",
                                           "Scripts report that their initialisation is complete");
}

}  // namespace hearth

/*
 * Exposes the event to Lua with the shared event-argument class, one field and a Fill without
 * parameters.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/lua_load_scripts_all_complete_event_args.h"

namespace hearth {

void RegisterLuaLoadScriptsAllCompleteEventArgsScript(lua::State& state, engine::Engine&) {
  // Since Fill takes no value, Progress stays at its initial 0 unless something writes the member
  // directly, and the pool then carries that value over.
  EventArgsClass<LuaLoadScriptsAllCompleteEventArgs>(state, "LuaLoadScriptsAllCompleteEventArgs",
                                                     "Scripts report every script loaded")
      .Field("Progress", &LuaLoadScriptsAllCompleteEventArgs::Progress,
             "whatever the pooled object last held: neither Fill nor Clear touches it")
      .Method("Fill", &LuaLoadScriptsAllCompleteEventArgs::Fill, "Fill(): returns self");
}

}  // namespace hearth

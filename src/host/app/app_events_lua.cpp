/*
 * Exposes the quality change event to scripts through the shared event-args binding; the engine is
 * not needed here.
 */
#include "host/app/app_events.h"
#include "host/app/app_lua.h"
#include "lua/platform/event_args_lua.h"

namespace hearth {

void RegisterQualityChangeEventArgsScript(lua::State& state, engine::Engine&) {
  lua::platform::EventArgsClass<QualityChangeEventArgs>(
      state, "QualityChangeEventArgs", "The quality level changed", "Fill(): returns self");
}

}  // namespace hearth

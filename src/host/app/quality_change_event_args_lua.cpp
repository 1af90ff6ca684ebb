/*
 * Exposes an event without data to Lua; its Fill changes nothing and returns the instance, so a
 * chained call still works.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/quality_change_event_args.h"

namespace hearth {

void RegisterQualityChangeEventArgsScript(lua::State& state, engine::Engine&) {
  EventArgsClass<QualityChangeEventArgs>(state, "QualityChangeEventArgs",
                                         "The quality level changed")
      .Method("Fill", &QualityChangeEventArgs::Fill, "Fill(): returns self");
}

}  // namespace hearth

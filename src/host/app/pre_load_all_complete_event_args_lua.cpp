/*
 * Exposes the event to Lua with the shared event-argument class, one field and a Fill without
 * parameters.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/pre_load_all_complete_event_args.h"

namespace hearth {

void RegisterPreLoadAllCompleteEventArgsScript(lua::State& state, engine::Engine&) {
  // Fill only returns the instance, which lets scripts chain it as with the other events; it marks
  // nothing as loaded.
  EventArgsClass<PreLoadAllCompleteEventArgs>(state, "PreLoadAllCompleteEventArgs",
                                              "Every preloaded asset is ready")
      .Field("Progress", &PreLoadAllCompleteEventArgs::Progress,
             "whatever the pooled object last held: neither Fill nor Clear touches it")
      .Method("Fill", &PreLoadAllCompleteEventArgs::Fill, "Fill(): returns self");
}

}  // namespace hearth

#include "host/app/event_args_lua.h"
#include "host/app/quality_change_event_args.h"
#include "host/luahost/script_api.h"

namespace hearth {

void RegisterQualityChangeEventArgsScript(lua::State& state, engine::Engine&) {
  EventArgsClass<QualityChangeEventArgs>(state, "QualityChangeEventArgs",
                                         "The quality level changed")
      .Method("Fill", &QualityChangeEventArgs::Fill, "Fill(): returns self");
}

}  // namespace hearth

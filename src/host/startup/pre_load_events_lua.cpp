#include "host/startup/pre_load_events.h"
#include "host/startup/startup_lua.h"
#include "lua/platform/event_args_lua.h"

namespace hearth {

void RegisterPreLoadEventArgsScript(lua::State& state, engine::Engine&) {
  using lua::platform::EventArgsClass;
  using lua::platform::FillFunction;
  EventArgsClass<PreLoadCompleteEventArgs>(state, "PreLoadCompleteEventArgs",
                                           "One preloaded asset is ready")
      .Method("Fill", FillFunction<PreLoadCompleteEventArgs>(),
              "Fill(progress, maxProgress, assetName, asset): returns self");
  EventArgsClass<PreLoadAllCompleteEventArgs>(state, "PreLoadAllCompleteEventArgs",
                                              "Every preloaded asset is ready")
      .Method("Fill", FillFunction<PreLoadAllCompleteEventArgs>(), "Fill(): returns self");
}

}  // namespace hearth

/*
 * Registers the preloader's two event argument classes with scripts, each with a usage text for
 * its Fill.
 */
#include "host/startup/pre_load_events.h"
#include "host/startup/startup_lua.h"
#include "lua/platform/event_args_lua.h"

namespace hearth {

void RegisterPreLoadEventArgsScript(lua::State& state, engine::Engine&) {
  using lua::platform::EventArgsClass;
  EventArgsClass<PreLoadCompleteEventArgs>(
      state, "PreLoadCompleteEventArgs", "One preloaded asset is ready",
      "Fill(progress, maxProgress, assetName, asset): returns self");
  // Fired at the end of a run even if some names failed, so a listener should check GetAsset
  // before using an asset.
  EventArgsClass<PreLoadAllCompleteEventArgs>(state, "PreLoadAllCompleteEventArgs",
                                              "Every preloaded asset is ready",
                                              "Fill(): returns self");
}

}  // namespace hearth

/*
 * Adds the counters, the asset and its name to the shared event-argument class for Lua.
 */
#include "host/app/app_lua.h"
#include "host/app/event_args_lua.h"
#include "host/app/pre_load_complete_event_args.h"

namespace hearth {

void RegisterPreLoadCompleteEventArgsScript(lua::State& state, engine::Engine&) {
  using E = PreLoadCompleteEventArgs;
  // Clear is empty, so a pooled instance goes on holding the last Asset value until the next Fill
  // replaces it.
  EventArgsClass<E>(state, "PreLoadCompleteEventArgs", "One preloaded asset is ready")
      .Field("Progress", &E::Progress, "assets loaded so far")
      .Field("MaxProgress", &E::MaxProgress, "assets to load")
      .Field("AssetName", &E::AssetName, "the asset's full name")
      .Field("Asset", &E::Asset, "the loaded asset")
      .Method("Fill", &E::Fill, "Fill(progress, maxProgress, assetName, asset): returns self");
}

}  // namespace hearth

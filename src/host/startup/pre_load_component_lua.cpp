/*
 * Opens the preloader to scripts, both as a class and as the client app entry "PreLoad". A script
 * queues names, starts a run and fetches the results by name, while the counters and the run flag
 * bind straight to the component's members. The two containers are handed out as copies, so
 * changing them in a script leaves the component's own queue and references alone.
 */
#include <string>

#include "host/app/client_app_lua.h"
#include "host/startup/pre_load_component.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"
#include "lua/state.h"
#include "lua/table.h"

namespace hearth {

void RegisterPreLoadComponentScript(lua::State& state, engine::Engine&) {
  using P = PreLoadComponent;
  lua::Class<P>(state, "PreLoadComponent",
                "Loads listed assets, keeps them by name and reports progress on the event bus")
      .Base<framework::FrameworkComponent>()
      .Property(
          "PreAssets",
          [&state](const P& p) {
            // A new table is built on each read, so a script that needs several entries should
            // read the property once. The getter keeps a reference to the Lua state, which has to
            // outlive it.
            lua::Table table = state.NewTable();
            for (const auto& [name, asset] : p.PreAssets) table.Set(name, asset);
            return table;
          },
          "a table from asset name to each loaded asset not yet unloaded (a copy)")
      .Property(
          "loadFileList", [](const P& p) { return p.loadFileList; },
          "the names queued or still loading (a copy)")
      .Field("LoadProgressCount", &P::LoadProgressCount, "assets loaded in the current run")
      .Field("MaxLoadProgressCount", &P::MaxLoadProgressCount,
             "names queued when the current run started")
      .Field("State", &P::State, "a run is in progress")
      .Method("AddPreLoad", &P::AddPreLoad, {"AssetPathName"},
              "queues a full asset name; ignored during a run")
      .Method("StartPreLoad", &P::StartPreLoad,
              "loads every queued name; ignored during a run; with nothing queued it completes "
              "at once")
      .Method("GetAsset", &P::GetAsset, {"assetName"}, "the loaded asset, or nil")
      .Method("UnLoadAsset", &P::UnLoadAsset, {"assetName"},
              "gives the asset back to the resource manager");
  RegisterClientAppEntry<PreLoadComponent>(state, "PreLoad", "the preloader (PreLoadComponent)");
}

}  // namespace hearth

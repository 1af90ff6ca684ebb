#include <any>
#include <string>

#include "engine/engine.h"
#include "framework/core/writable_path.h"
#include "framework/http/download_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterDownloadComponent(lua::State& state, engine::Engine& engine) {
  using T = framework::DownloadComponent;
  lua::Class<T>(state, "DownloadComponent",
                "The download manager: files downloaded into place with resume, with start, "
                "update, success and failure events on the event bus")
      .Base<framework::FrameworkComponent>()
      .Property("CurrentSpeed", &T::CurrentSpeed,
                "bytes per second received within the last speed window")
      .Property("WaitingCount", &T::waiting_count, "downloads waiting for a free slot")
      .Property("RunningCount", &T::running_count, "downloads under way")
      .Method(
          "AddDownload",
          [&engine](T& manager, const std::string& downloadPath, const std::string& downloadUri,
                    std::any userData) {
            // A script's path must stay inside the writable folders.
            const auto path = framework::ResolveWritablePath(engine.application(), downloadPath);
            return manager.AddDownload(path.string(), downloadUri, std::move(userData));
          },
          {"downloadPath", "downloadUri", "userData"},
          "serial id; downloadPath is taken inside the persistent data folder (or the temporary "
          "cache folder)")
      .Method("RemoveDownload", &T::RemoveDownload, {"serialId"},
              "stops it without further events, keeping its bytes")
      .Method("RemoveAllDownloads", &T::RemoveAllDownloads, "stops every download");
}

}  // namespace hearth::lua::platform

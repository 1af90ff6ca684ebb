#include "host/app/client_app.h"
#include "host/startup/resource_version_info.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterResourceVersionInfoScript(lua::State& state, engine::Engine&) {
  using R = ResourceVersionInfo;
  lua::Class<R>(
      state, "ResourceVersionInfo",
      "The version file of the running application version (ClientApp.resourceVersionInfo)")
      .Constructor<>("an empty record")
      .Field("LatestGameVersion", &R::LatestGameVersion, "the newest game version; for scripts")
      .Field("InternalResourceVersion", &R::InternalResourceVersion,
             "the resource version the local version list must match")
      .Field("VersionListLength", &R::VersionListLength, "length of the version list in bytes")
      .Field("VersionListHashCode", &R::VersionListHashCode, "hash of the version list")
      .Field("VersionListZipLength", &R::VersionListZipLength,
             "length of the compressed version list")
      .Field("VersionListZipHashCode", &R::VersionListZipHashCode,
             "hash of the compressed version list")
      .Field("UpdateUrl", &R::UpdateUrl, "the address the version list and resources come from")
      .Field("AppUpdateUrl", &R::AppUpdateUrl,
             "where a new application build is offered; empty: no application update")
      .Field("ForceUpdateApp", &R::ForceUpdateApp, "the application update cannot be declined");
  lua::Class<ClientApp>(state, "ClientApp")
      .StaticField("resourceVersionInfo", &R::Current,
                   "the version file of the last successful version check, or nil");
}

}  // namespace hearth

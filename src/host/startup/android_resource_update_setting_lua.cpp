/*
 * Exposes the Android update settings to Lua, taking the common fields from
 * BaseResourceUpdateSetting and adding the shared record and asset path as statics.
 */
#include "host/startup/android_resource_update_setting.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterAndroidResourceUpdateSettingScript(lua::State& state, engine::Engine&) {
  lua::Class<AndroidResourceUpdateSetting>(state, "AndroidResourceUpdateSetting",
                                           "The resource-update settings of the Android builds")
      .Base<BaseResourceUpdateSetting>()
      .StaticProperty(
          "Instance",
          [] {
            // Wraps the address of the C++ static, not a copy, so scripts and C++ code work on the
            // same record.
            return lua::Borrowed<AndroidResourceUpdateSetting>{
                &AndroidResourceUpdateSetting::Instance()};
          },
          "the one record in memory")
      .Static("AssetPath", &AndroidResourceUpdateSetting::AssetPath,
              "where the settings asset lies in the project");
}

}  // namespace hearth

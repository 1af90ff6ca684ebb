/*
 * Makes the iOS settings class known to scripts, with its base class, its asset path and the
 * shared record.
 */
#include "host/startup/ios_resource_update_setting.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterIOSResourceUpdateSettingScript(lua::State& state, engine::Engine&) {
  lua::Class<IOSResourceUpdateSetting>(state, "IOSResourceUpdateSetting",
                                       "The resource-update settings of the IOS builds")
      .Base<BaseResourceUpdateSetting>()
      .StaticProperty(
          "Instance",
          [] {
            // Borrowed carries a plain pointer to a static object, which C++ destroys at exit, so
            // a script must not free it.
            return lua::Borrowed<IOSResourceUpdateSetting>{&IOSResourceUpdateSetting::Instance()};
          },
          "the one record in memory")
      .Static("AssetPath", &IOSResourceUpdateSetting::AssetPath,
              "where the settings asset lies in the project");
}

}  // namespace hearth

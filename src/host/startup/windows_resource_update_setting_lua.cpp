#include "host/startup/startup_lua.h"
#include "host/startup/windows_resource_update_setting.h"
#include "lua/class.h"

namespace hearth {

void RegisterWindowsResourceUpdateSettingScript(lua::State& state, engine::Engine&) {
  lua::Class<WindowsResourceUpdateSetting>(state, "WindowsResourceUpdateSetting",
                                           "The resource-update settings of the Windows builds")
      .Base<BaseResourceUpdateSetting>()
      .StaticProperty(
          "Instance",
          [] {
            return lua::Borrowed<WindowsResourceUpdateSetting>{
                &WindowsResourceUpdateSetting::Instance()};
          },
          "the one record in memory")
      .Static("AssetPath", &WindowsResourceUpdateSetting::AssetPath,
              "where the settings asset lies in the project");
}

}  // namespace hearth

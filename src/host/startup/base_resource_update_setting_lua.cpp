/*
 * Describes the common update settings to Lua once, so that a platform class naming this one as
 * its base need not list the four fields again. Script names match the C++ members letter for
 * letter, HistortyUrl included.
 */
#include "host/startup/base_resource_update_setting.h"
#include "host/startup/startup_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterBaseResourceUpdateSettingScript(lua::State& state, engine::Engine&) {
  using S = BaseResourceUpdateSetting;
  lua::Class<S>(state, "BaseResourceUpdateSetting",
                "The fields of the per-platform resource-update settings")
      .Field("HistortyUrl", &S::HistortyUrl, "the content server's history address")
      .Field("UpdateUrl", &S::UpdateUrl, "the content server's update address")
      .Field("AppUpdateUrl", &S::AppUpdateUrl, "where a new application build is offered")
      .Field("ForceUpdateApp", &S::ForceUpdateApp, "the application update cannot be declined");
}

}  // namespace hearth

/*
 * Fills one component factory with the framework's, the host's and the toolkit's component types,
 * handing the same factory to each group's registration function in turn. Three host types are
 * then registered directly, each under the string name given beside it.
 */
#include "host/app/component_types.h"

#include "engine/component_factory.h"
#include "framework/core/component_types.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/sdk/sdk_component_types.h"
#include "host/services/services_component_types.h"
#include "host/startup/startup_component_types.h"
#include "host/timers/timer_component.h"
#include "host/ui/ui_component_types.h"
#include "host/ui/ui_helpers_component_types.h"
#include "host/ui/ui_windows_component_types.h"
#include "uikit/component_types.h"

namespace hearth {

void RegisterComponentTypes(engine::ComponentFactory& factory) {
  framework::RegisterComponentTypes(factory);
  RegisterServicesComponentTypes(factory);
  RegisterStartupComponentTypes(factory);
  RegisterSdkComponentTypes(factory);
  RegisterUiComponentTypes(factory);
  RegisterUiWindowsComponentTypes(factory);
  uikit::RegisterComponentTypes(factory);
  RegisterUiHelpersComponentTypes(factory);
  factory.Register<TimerComponent>("TimerComponent");
  // The field string is what data uses to reach the member, so renaming it would cut off templates
  // or scene files that set it.
  factory.Register<LuaComponent>("LuaComponent")
      .Field("m_UnloadUnusedAssetsInterval", &LuaComponent::m_UnloadUnusedAssetsInterval);
  factory.Register<ClientApp>("ClientApp");
}

}  // namespace hearth

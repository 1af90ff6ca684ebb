/*
 * Assembles the application from its parts. The framework's and the skeleton library's component
 * types are registered first, then the subsystems are taken in table order, each one installed in
 * ClientApp before its own component types reach the factory.
 */
#include "host/host.h"

#include "framework/core/component_types.h"
#include "host/app/app_subsystem.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/authoring/authoring_subsystem.h"
#include "host/devtools/devtools_subsystem.h"
#include "host/entities/entities_subsystem.h"
#include "host/gameplay/gameplay_subsystem.h"
#include "host/luahost/luahost_subsystem.h"
#include "host/net/net_subsystem.h"
#include "host/scenes/scenes_subsystem.h"
#include "host/sdk/sdk_subsystem.h"
#include "host/services/services_subsystem.h"
#include "host/startup/startup_subsystem.h"
#include "host/timers/timers_subsystem.h"
#include "host/ui/ui_subsystem.h"
#include "host/util/util_subsystem.h"
#include "skeleton/skeleton_animation.h"

namespace hearth {

namespace {
// Lowest first: a subsystem's script classes may derive from those of the ones before it.
const Subsystem* const kSubsystems[] = {
    &AppSubsystem(),       &LuahostSubsystem(),  &TimersSubsystem(),   &UtilSubsystem(),
    &ServicesSubsystem(),  &NetSubsystem(),      &EntitiesSubsystem(), &UiSubsystem(),
    &SdkSubsystem(),       &StartupSubsystem(),  &ScenesSubsystem(),   &GameplaySubsystem(),
    &AuthoringSubsystem(), &DevtoolsSubsystem(),
};
}  // namespace

// Table order is the order of installation, so a new subsystem belongs after those whose script
// classes it derives from.
void RegisterHost(engine::ComponentFactory& factory) {
  framework::RegisterComponentTypes(factory);
  skeleton::RegisterComponentTypes(factory);
  for (const Subsystem* subsystem : kSubsystems) {
    ClientApp::Install(*subsystem);
    // The hook is optional: a subsystem without component types of its own leaves it null and is
    // still installed.
    if (subsystem->register_components != nullptr) subsystem->register_components(factory);
  }
}

}  // namespace hearth

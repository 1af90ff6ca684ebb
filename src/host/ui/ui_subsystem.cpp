/*
 * Gathers the UI code behind one Subsystem record of four callbacks: registering component types,
 * registering script classes, handling escape and resetting static state. UiSubsystem hands out
 * that record, and the callbacks do their work when its holder invokes them. The order in which
 * they are invoked is up to that holder.
 */
#include "host/ui/ui_subsystem.h"

#include "engine/component_factory.h"
#include "framework/ui_forms/ui_component.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/ui/emit_manager.h"
#include "host/ui/ui_component_types.h"
#include "host/ui/ui_extension.h"
#include "host/ui/ui_helpers_component_types.h"
#include "host/ui/ui_helpers_lua.h"
#include "host/ui/ui_lua.h"
#include "host/ui/ui_native_component.h"
#include "host/ui/ui_package_manager.h"
#include "host/ui/ui_windows_component_types.h"
#include "host/ui/ui_windows_lua.h"
#include "uikit/component_types.h"

namespace hearth {

namespace {
void RegisterUiComponents(engine::ComponentFactory& factory) {
  RegisterUiComponentTypes(factory);
  RegisterUiWindowsComponentTypes(factory);
  uikit::RegisterComponentTypes(factory);
  RegisterUiHelpersComponentTypes(factory);
  // The names given here are also the ones the script registrations use for the same two
  // components.
  ClientApp::Declare<UINativeComponent>("UINative");
  ClientApp::Declare<UIPackageManager>("UIPackage");
}

void RegisterUiScripts(lua::State& state, engine::Engine& engine) {
  RegisterUiScriptApi(state, engine);
  RegisterUiWindowsScriptApi(state, engine);
  RegisterUiHelpersScriptApi(state, engine);
  RegisterWindowEventArgsScript(state, engine);
}

// The escape key escapes the most recent script window.
void OnUiEscape(engine::Engine&) {
  // Without a UIComponent in the client app there is no window to escape, and the key press is
  // dropped.
  if (auto* ui = ClientApp::Get<framework::UIComponent>(); ui != nullptr)
    UIExtension::EscapeUI(*ui);
}

// The window lists and the emit manager keep static state that would otherwise carry over from one
// run to the next in the same process.
void ResetUiStatics() {
  UIExtension::ResetLists();
  EmitManager::ResetStatics();
}
}  // namespace

const Subsystem& UiSubsystem() {
  // A function-local static is built at the first call, so callers get a reference to the same
  // record each time and may keep it.
  static const Subsystem subsystem{.register_components = &RegisterUiComponents,
                                   .register_script_api = &RegisterUiScripts,
                                   .on_escape = &OnUiEscape,
                                   .reset_statics = &ResetUiStatics};
  return subsystem;
}

}  // namespace hearth

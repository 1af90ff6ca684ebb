/*
 * Builds the record through which the application reaches map authoring: registration of
 * components and scripts, and the reset of class-level state.
 */
#include "host/authoring/authoring_subsystem.h"

#include "engine/component_factory.h"
#include "framework/map_edit/map_markers.h"
#include "host/app/subsystem.h"
#include "host/authoring/authoring_lua.h"
#include "host/authoring/role_play.h"

namespace hearth {

namespace {
void RegisterAuthoringComponents(engine::ComponentFactory& factory) {
  framework::RegisterMapEditTypes(factory);
  factory.Register<RolePlay>("RolePlay");
  factory.Register<KeyPoint>("KeyPoint");
}

void RegisterAuthoringScripts(lua::State& state, engine::Engine& engine) {
  RegisterRolePlayScript(state, engine);
}

// The RolePlay reset also covers the shot, holder and speed that KeyPoint reads from it.
void ResetAuthoringStatics() {
  framework::MapEdit::ResetStatics();
  RolePlay::ResetStatics();
}
}  // namespace

const Subsystem& AuthoringSubsystem() {
  // Built on the first call and shared by later ones. The start and escape hooks are not named, so
  // they stay null.
  static const Subsystem subsystem{.register_components = &RegisterAuthoringComponents,
                                   .register_script_api = &RegisterAuthoringScripts,
                                   .reset_statics = &ResetAuthoringStatics};
  return subsystem;
}

}  // namespace hearth

#include "host/scenes/scenes_subsystem.h"

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/scenes/scene_extension.h"
#include "host/scenes/scene_load_event_register.h"
#include "host/scenes/scene_logic.h"
#include "host/scenes/scenes_lua.h"

namespace hearth {

namespace {
void RegisterScenesComponents(engine::ComponentFactory& factory) {
  factory.Register<SceneLogic>("SceneLogic");
  factory.Register<SceneLoadEventRegister>("SceneLoadEventRegister");
}

// The game starts in the start scene. Scene logics are made by the one load-event register,
// which lives on the ClientApp object: added here unless the start scene brings one.
void OnScenesStart(engine::Engine& engine) {
  SceneExtension::ActiveScenePath = SceneExtension::StartScenePath();
  if (!engine.FindObjectsOfType<SceneLoadEventRegister>(true).empty()) return;
  const std::vector<ClientApp*> apps = engine.FindObjectsOfType<ClientApp>(true);
  if (apps.empty()) return;
  apps.front()->scene_object().AddComponent<SceneLoadEventRegister>();
}

void ResetScenesStatics() {
  SceneExtension::ResetStatics();
}
}  // namespace

const Subsystem& ScenesSubsystem() {
  static const Subsystem subsystem{.register_components = &RegisterScenesComponents,
                                   .register_script_api = &RegisterScenesScriptApi,
                                   .on_start = &OnScenesStart,
                                   .reset_statics = &ResetScenesStatics};
  return subsystem;
}

}  // namespace hearth

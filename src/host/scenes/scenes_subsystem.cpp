#include "host/scenes/scenes_subsystem.h"

#include "host/app/subsystem.h"
#include "host/scenes/scene_extension.h"

namespace hearth {

namespace {
// The game starts in the start scene.
void OnScenesStart(engine::Engine&) {
  SceneExtension::ActiveScenePath = SceneExtension::StartScenePath();
}

void ResetScenesStatics() {
  SceneExtension::ResetStatics();
}
}  // namespace

const Subsystem& ScenesSubsystem() {
  static const Subsystem subsystem{.on_start = &OnScenesStart,
                                   .reset_statics = &ResetScenesStatics};
  return subsystem;
}

}  // namespace hearth

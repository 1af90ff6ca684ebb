#include "host/scenes/scenes_subsystem.h"

#include <string>

#include "engine/asset_extensions.h"
#include "host/app/subsystem.h"
#include "host/scenes/scene_extension.h"

namespace hearth {

namespace {
constexpr const char* kStartScene = "Assets/Game/Start";

// The game starts in the start scene.
void OnScenesStart(engine::Engine&) {
  SceneExtension::ActiveScenePath = std::string(kStartScene) + engine::kSceneExtension;
}

void ResetScenesStatics() {
  SceneExtension::ActiveScenePath.clear();
}
}  // namespace

const Subsystem& ScenesSubsystem() {
  static const Subsystem subsystem{.on_start = &OnScenesStart,
                                   .reset_statics = &ResetScenesStatics};
  return subsystem;
}

}  // namespace hearth

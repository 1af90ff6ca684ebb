#include "host/scenes/scene_extension.h"

#include "engine/asset_extensions.h"

namespace hearth {

namespace {
constexpr const char* kStartScene = "Assets/Game/Start";
}  // namespace

std::string SceneExtension::ActiveScenePath = SceneExtension::StartScenePath();

std::string SceneExtension::StartScenePath() {
  return std::string(kStartScene) + engine::kSceneExtension;
}

void SceneExtension::ResetStatics() {
  ActiveScenePath = StartScenePath();
}

}  // namespace hearth

#pragma once
// A scene file instantiated in an engine of its own, for the content build's readers (the map
// export, the navigation bake): no player and no host, the map markers' types registered, and
// its errors as BuildError.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/project_settings.h"
#include "engine/scene.h"

namespace hearth::tools {

struct OfflineScene {
  std::unique_ptr<engine::Engine> engine;
  engine::Scene* scene = nullptr;
};

// `scene_json` is the scene file with the components the build cannot make taken out.
OfflineScene LoadOfflineScene(const std::string& scene_json, const std::string& path,
                              const engine::ProjectSettings& project);

}  // namespace hearth::tools

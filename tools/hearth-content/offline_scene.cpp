/*
 * Builds a private engine, registers the map-edit types with its factories, loads the scene JSON
 * into it and hands both back together.
 */
#include "hearth-content/offline_scene.h"

#include "engine/scene_loader.h"
#include "framework/map_edit/map_markers.h"
#include "hearth-content/build_config.h"

namespace hearth::tools {

OfflineScene LoadOfflineScene(const std::string& scene_json, const std::string& path,
                              const engine::ProjectSettings& project) {
  engine::EngineConfig config;
  config.log_console = false;
  config.project = project;
  OfflineScene loaded{std::make_unique<engine::Engine>(std::move(config))};
  // Must come before LoadScene, which needs these types registered when it meets them in the
  // scene.
  framework::RegisterMapEditTypes(loaded.engine->factories());
  try {
    loaded.scene = &engine::LoadScene(*loaded.engine, scene_json, path, true);
  } catch (const std::exception& e) {
    throw BuildError("{}", e.what());
  }
  return loaded;
}

}  // namespace hearth::tools

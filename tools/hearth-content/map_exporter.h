#pragma once
// `hearth-content map`: a scene's map markers (framework/map_edit) exported as the map
// configuration the game's scripts read (docs/content-formats.md, "Map configuration"). The
// scene is placed in a headless engine with only its objects, their transforms and the marker
// components (everything else is left out, so a game's own component types need not be known
// here), and exported with the same code and the same types the host loads the markers with.
#include <filesystem>
#include <string>

#include "engine/project_settings.h"
#include "framework/map_edit/map_export.h"

namespace hearth::tools {

class MapExporter {
 public:
  // The file name of a scene's map configuration: "Forest.scene" -> "Forest.map.json".
  static constexpr const char* kExtension = ".map.json";
  static std::filesystem::path DefaultOut(const std::filesystem::path& scene);
  static std::string ConfigAssetName(const std::string& scene_asset);
  // True when the scene's text names a MapEdit component (a map to export).
  static bool HasMap(const std::string& scene_json);
  // Throws BuildError naming the scene (and the object) when it cannot be read or exported.
  static framework::MapExport Export(const std::string& scene_json, const std::string& path,
                                     const engine::ProjectSettings& project = {});
  // Reads SCENE, writes OUT (DefaultOut when empty) with the project settings of the nearest
  // folder above the scene that has them.
  static framework::MapExport ExportFile(const std::filesystem::path& scene,
                                         const std::filesystem::path& out);
};

}  // namespace hearth::tools

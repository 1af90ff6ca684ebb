#pragma once
// Navigation meshes baked at build time: a scene's NavMeshSurface objects are placed in a
// headless engine (only their transforms, box colliders and mesh renderers; every other
// component is left out) and baked exactly as BuildNavMesh() bakes them at run time. The map's
// navigation boxes (NavmeshExport with its DrawGizmoCube, framework/map_edit) join every
// surface's geometry as solid boxes: a box's top is walkable floor, its sides are walls, so a
// flat box is ground and a tall one an obstacle on it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "engine/project_settings.h"

namespace hearth::tools {

struct BakedNavMesh {
  std::string asset_name;  // the surface's `navMeshData` ("" when it names none)
  std::string surface;     // the surface object's name, for messages
  engine::Bytes bytes;     // the ".navmesh" file
};

class NavMeshBaker {
 public:
  // The ".navmesh" names the scene's surfaces carry, without baking anything.
  static std::vector<std::string> NamedMeshes(const std::string& scene_json);
  // Bakes every surface of the scene (all, or only those whose navMeshData is in `only`), with
  // the game's layer names and tags. Throws BuildError naming the scene when it cannot be read
  // or baked.
  static std::vector<BakedNavMesh> Bake(const std::string& scene_json, const std::string& path,
                                        const std::vector<std::string>* only = nullptr,
                                        const engine::ProjectSettings& project = {});
  // `hearth-content navmesh SCENE OUT`: the scene's first surface (one whose navMeshData names a
  // ".navmesh" first) into one file; the project settings come from the nearest folder above
  // the scene that has them.
  static BakedNavMesh BakeFile(const std::filesystem::path& scene,
                               const std::filesystem::path& out);
  // The project settings of the nearest folder above `scene` that has them (defaults if none).
  static engine::ProjectSettings ProjectSettingsAbove(const std::filesystem::path& scene);
};

}  // namespace hearth::tools

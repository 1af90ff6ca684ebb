#pragma once
// The map configuration of a scene's markers (framework/map_edit/map_markers.h), as the game's
// scripts read it: one JSON document, the format in docs/content-formats.md ("Map
// configuration"). The same scene always gives the same bytes: markers in hierarchy order
// (scene file order, depth first), fields in a fixed order, numbers in their shortest form.
// Also the navigation boxes, for the navigation build.
#include <string>
#include <vector>

#include "engine/result.h"
#include "engine/types.h"

namespace hearth::engine {
class Scene;
class SceneObject;
}  // namespace hearth::engine

namespace hearth::framework {

struct MapNavBox {
  std::string object;  // the path of its object from the scene's root ("Nav/12")
  int id = 0;
  engine::Vector3 min{0};  // world space
  engine::Vector3 max{0};
};

struct MapExport {
  std::string json;
  std::vector<MapNavBox> boxes;
  int markers = 0;  // MapEdit markers of the six kinds
};

// The scene's markers, active or not; the scene's objects are as loaded (no frame has to run).
// Fails, naming `path` and the object, on a scene without exactly one MapEdit, two markers of a
// kind with one id, a number that is not finite, a NavmeshExport whose object's name is not a
// decimal number or that has no DrawGizmoCube, and a navigation box with no extent.
Result<MapExport> ExportMap(const engine::Scene& scene, const std::string& path);

// Only the navigation boxes, checked as ExportMap checks them (a scene needs no MapEdit here).
Result<std::vector<MapNavBox>> MapNavigationBoxes(const engine::Scene& scene,
                                                  const std::string& path);

// "Root/Child/Name": an object's place in its scene, for the export and its messages.
std::string MapObjectPath(const engine::SceneObject& object);

}  // namespace hearth::framework

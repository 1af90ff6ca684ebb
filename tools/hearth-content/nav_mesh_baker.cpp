/*
 * Bakes the navigation meshes of a scene without running the game. The scene's JSON is reduced to
 * the components that matter for the bake and loaded into an offline engine; each wanted surface
 * then gets the map's navigation boxes as extra colliders and is built. The same stripping pass
 * also collects the mesh names, so they can be listed without loading a scene. The file variant
 * bakes every surface but writes just one mesh.
 */
#include "hearth-content/nav_mesh_baker.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <set>

#include "engine/asset_extensions.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/transform.h"
#include "framework/map_edit/map_export.h"
#include "framework/map_edit/map_markers.h"
#include "hearth-content/build_config.h"
#include "hearth-content/offline_scene.h"

namespace hearth::tools {

namespace {
// The components that give a surface its geometry; the rest of a scene does not matter here.
const std::set<std::string, std::less<>> kBakeComponents = {
    "NavMeshSurface", "BoxCollider", "MeshRenderer", "NavmeshExport", "DrawGizmoCube"};

// The name must be longer than the extension, so the bare extension does not count as a file name.
bool NamesNavMesh(std::string_view name) {
  return name.size() > std::string_view(engine::kNavMeshExtension).size() &&
         name.ends_with(engine::kNavMeshExtension);
}

rapidjson::Document ParseScene(const std::string& json, const std::string& path) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) throw BuildError("{}: not a scene (JSON)", path);
  return doc;
}

// Drops every component the bake does not read, in place, and collects the surfaces'
// navMeshData names.
void StripObject(rapidjson::Value& object, rapidjson::Document::AllocatorType& alloc,
                 std::vector<std::string>& names) {
  if (!object.IsObject()) return;
  if (auto components = object.FindMember("components");
      components != object.MemberEnd() && components->value.IsArray()) {
    rapidjson::Value kept(rapidjson::kArrayType);
    for (auto& component : components->value.GetArray()) {
      if (!component.IsObject()) continue;
      auto type = component.FindMember("type");
      if (type == component.MemberEnd() || !type->value.IsString() ||
          !kBakeComponents.contains(std::string_view(type->value.GetString()))) {
        continue;
      }
      if (std::string_view(type->value.GetString()) == "NavMeshSurface") {
        auto data = component.FindMember("navMeshData");
        // A surface without a string navMeshData adds an empty name, so the list has one entry per
        // surface, parents before their children. NamedMeshes filters the empty ones out later.
        names.push_back(
            data != component.MemberEnd() && data->value.IsString() ? data->value.GetString() : "");
      }
      kept.PushBack(component, alloc);
    }
    components->value = kept;
  }
  if (auto children = object.FindMember("children");
      children != object.MemberEnd() && children->value.IsArray()) {
    for (auto& child : children->value.GetArray()) StripObject(child, alloc, names);
  }
}

// The map's boxes as box colliders below the surface, in world space, on a layer it collects.
void AddNavBoxes(engine::Engine& engine, engine::NavMeshSurface& surface,
                 const std::vector<framework::MapNavBox>& boxes) {
  // The surface's own layer is used if its mask includes it, otherwise the lowest layer in the
  // mask. With layer 0 and mask 20 (bits 2 and 4) the loop passes 0 and 1 and stops at 2. The
  // bound of 31 keeps the shift within the mask's 32 bits and ends the search when no bit is set.
  int layer = surface.scene_object().layer();
  if (layer < 0 || layer >= 32 || (surface.layerMask & (1 << layer)) == 0) {
    layer = 0;
    while (layer < 31 && (surface.layerMask & (1 << layer)) == 0) ++layer;
  }
  for (const framework::MapNavBox& box : boxes) {
    engine::SceneObject& object = engine.CreateObject("[NavmeshExport " + box.object + "]");
    object.set_layer(layer);
    // Centre and size both come from the corners: a box from 2 to 6 along an axis is placed at 4
    // with size 4.
    object.transform().set_position((box.min + box.max) * 0.5f);
    object.transform().SetParent(&surface.transform(), true);
    auto& collider = object.AddComponent<engine::BoxCollider>();
    collider.set_size(box.max - box.min);
  }
}

// Changes the document in place and appends to the names, then returns what is left as JSON text,
// the form the offline loader takes.
std::string Stripped(rapidjson::Document& doc, std::vector<std::string>& names) {
  if (auto objects = doc.FindMember("objects");
      objects != doc.MemberEnd() && objects->value.IsArray()) {
    for (auto& object : objects->value.GetArray()) StripObject(object, doc.GetAllocator(), names);
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  doc.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}
}  // namespace

std::vector<std::string> NavMeshBaker::NamedMeshes(const std::string& scene_json) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(scene_json.data(), scene_json.size());
  // Unreadable text gives an empty list here, while Bake throws for it through ParseScene.
  if (doc.HasParseError() || !doc.IsObject()) return {};
  std::vector<std::string> names;
  (void)Stripped(doc, names);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) { return !NamesNavMesh(n); }),
              names.end());
  return names;
}

// A null list of wanted names bakes every surface, but an empty list bakes none. Names are
// compared exactly.
std::vector<BakedNavMesh> NavMeshBaker::Bake(const std::string& scene_json, const std::string& path,
                                             const std::vector<std::string>* only,
                                             const engine::ProjectSettings& project) {
  rapidjson::Document doc = ParseScene(scene_json, path);
  std::vector<std::string> names;
  const std::string stripped = Stripped(doc, names);
  // This object holds the engine and the scene that the code below refers to, so it must outlive
  // the loop.
  const OfflineScene loaded = LoadOfflineScene(stripped, path, project);
  engine::Engine& engine = *loaded.engine;
  // The boxes are taken once, before the loop adds any collider objects to the scene.
  auto boxes = framework::MapNavigationBoxes(*loaded.scene, path);
  if (!boxes) throw BuildError("{}", boxes.error());
  std::vector<BakedNavMesh> baked;
  for (engine::NavMeshSurface* surface : engine.FindObjectsOfType<engine::NavMeshSurface>(true)) {
    const std::string& name = surface->navMeshDataName();
    // Skipping comes first, so an unwanted surface costs no build and adds no colliders.
    if (only != nullptr && std::find(only->begin(), only->end(), name) == only->end()) continue;
    AddNavBoxes(engine, *surface, *boxes);
    auto built = surface->BuildNavMesh();
    // One surface that fails ends the whole bake, and the meshes already built are dropped with
    // it.
    if (!built) throw BuildError("{}: {}", path, built.error());
    baked.push_back({name, surface->scene_object().name(), surface->navMeshData()->ToBytes()});
  }
  return baked;
}

BakedNavMesh NavMeshBaker::BakeFile(const std::filesystem::path& scene,
                                    const std::filesystem::path& out) {
  auto bytes = engine::ReadFileBytes(scene);
  if (!bytes) throw BuildError("cannot read {}", scene.string());
  const engine::ProjectSettings project = ProjectSettingsAbove(scene);
  std::vector<BakedNavMesh> baked =
      Bake(engine::ToString(*bytes), scene.string(), nullptr, project);
  if (baked.empty()) throw BuildError("{}: no NavMeshSurface to bake", scene.string());
  // Prefers the first surface that names a mesh file and falls back to the first one baked. With
  // the names "" and "Forest.navmesh" the second is written. The emptiness check above is what
  // makes front() valid.
  auto first = std::find_if(baked.begin(), baked.end(),
                            [](const BakedNavMesh& b) { return NamesNavMesh(b.asset_name); });
  BakedNavMesh chosen = std::move(first != baked.end() ? *first : baked.front());
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
  engine::WriteFileAtomic(out, std::string_view(reinterpret_cast<const char*>(chosen.bytes.data()),
                                                chosen.bytes.size()));
  return chosen;
}

engine::ProjectSettings NavMeshBaker::ProjectSettingsAbove(const std::filesystem::path& scene) {
  // The path is made absolute first because a bare "Forest.scene" has an empty parent, which would
  // end the walk before it began.
  for (auto folder = std::filesystem::absolute(scene).parent_path(); !folder.empty();
       folder = folder.parent_path()) {
    auto settings = engine::ReadProjectSettings(folder);
    // Settings that cannot be read stop the search with an error; a folder that merely has none
    // lets it go on to the parent.
    if (!settings) throw BuildError("{}", settings.error());
    if (*settings) return **settings;
    // The parent of a root path is the root itself, so without this break the loop would never
    // end.
    if (folder == folder.root_path()) break;
  }
  // No folder up to the root had settings, so the defaults apply.
  return {};
}

}  // namespace hearth::tools

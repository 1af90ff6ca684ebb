/*
 * Turns a scene's JSON into a map configuration. The text is parsed, cut down to its marker
 * components, written out as JSON again and loaded into an offline scene, which the framework's
 * exporter then reads. The check for a map uses the same filter but stops before any engine is
 * involved. The file variant adds reading, the project settings lookup and an atomic write around
 * the same export.
 */
#include "hearth-content/map_exporter.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "engine/asset_extensions.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/scene_loader.h"
#include "framework/map_edit/map_markers.h"
#include "hearth-content/build_config.h"
#include "hearth-content/nav_mesh_baker.h"
#include "hearth-content/offline_scene.h"

namespace hearth::tools {

namespace {
// The accepted names come from the framework's own list, so a marker type added there is kept here
// too. A component without a string "type" is refused, which is why MapStripObject can read that
// member unchecked.
bool MapKeepsComponent(const rapidjson::Value& component) {
  if (!component.IsObject()) return false;
  auto type = component.FindMember("type");
  if (type == component.MemberEnd() || !type->value.IsString()) return false;
  const auto& names = framework::MapEditTypeNames();
  return std::find(names.begin(), names.end(), type->value.GetString()) != names.end();
}

// Drops every component but the markers, in place; true when a MapEdit was among them.
bool MapStripObject(rapidjson::Value& object, rapidjson::Document::AllocatorType& alloc) {
  if (!object.IsObject()) return false;
  bool map = false;
  if (auto components = object.FindMember("components");
      components != object.MemberEnd() && components->value.IsArray()) {
    rapidjson::Value kept(rapidjson::kArrayType);
    for (auto& component : components->value.GetArray()) {
      if (!MapKeepsComponent(component)) continue;
      // The type has to be read before PushBack, because RapidJSON moves the value and leaves null
      // behind in the old array.
      map = map || std::string_view(component["type"].GetString()) == "MapEdit";
      kept.PushBack(component, alloc);
    }
    components->value = kept;
  }
  if (auto children = object.FindMember("children");
      children != object.MemberEnd() && children->value.IsArray()) {
    // The recursive call stands left of the ||. The other way round, the first MapEdit found would
    // short-circuit the rest, and later children would keep their foreign components.
    for (auto& child : children->value.GetArray()) map = MapStripObject(child, alloc) || map;
  }
  return map;
}

// Edits the document in both cases; passing null for the text only saves writing it out when the
// yes or no answer is enough.
bool MapStrip(rapidjson::Document& doc, std::string* stripped) {
  bool map = false;
  if (auto objects = doc.FindMember("objects");
      objects != doc.MemberEnd() && objects->value.IsArray()) {
    for (auto& object : objects->value.GetArray())
      map = MapStripObject(object, doc.GetAllocator()) || map;
  }
  if (stripped != nullptr) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    stripped->assign(buffer.GetString(), buffer.GetSize());
  }
  return map;
}
}  // namespace

std::filesystem::path MapExporter::DefaultOut(const std::filesystem::path& scene) {
  std::filesystem::path out = scene;
  // Only the scene extension is replaced. Any other stays, so "Forest.json" becomes
  // "Forest.json.map.json".
  if (out.extension() == engine::kSceneExtension) out.replace_extension();
  out += kExtension;
  return out;
}

std::string MapExporter::ConfigAssetName(const std::string& scene_asset) {
  std::string name = scene_asset;
  if (name.ends_with(engine::kSceneExtension))
    name.resize(name.size() - std::string_view(engine::kSceneExtension).size());
  return name + kExtension;
}

bool MapExporter::HasMap(const std::string& scene_json) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(scene_json.data(), scene_json.size());
  // Text that is no JSON object counts as having no map, whereas Export throws for the same input.
  if (doc.HasParseError() || !doc.IsObject()) return false;
  return MapStrip(doc, nullptr);
}

framework::MapExport MapExporter::Export(const std::string& scene_json, const std::string& path,
                                         const engine::ProjectSettings& project) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(scene_json.data(), scene_json.size());
  if (doc.HasParseError() || !doc.IsObject()) throw BuildError("{}: not a scene (JSON)", path);
  std::string stripped;
  // The returned flag is not used: a scene without a MapEdit goes on to ExportMap like any other.
  MapStrip(doc, &stripped);
  const OfflineScene loaded = LoadOfflineScene(stripped, path, project);
  auto exported = framework::ExportMap(*loaded.scene, path);
  if (!exported) throw BuildError("{}", exported.error());
  return std::move(*exported);
}

framework::MapExport MapExporter::ExportFile(const std::filesystem::path& scene,
                                             const std::filesystem::path& out) {
  auto bytes = engine::ReadFileBytes(scene);
  if (!bytes) throw BuildError("cannot read {}", scene.string());
  framework::MapExport exported =
      Export(engine::ToString(*bytes), scene.string(), NavMeshBaker::ProjectSettingsAbove(scene));
  // Reached only after the export succeeded, so a scene that fails leaves an existing output file
  // as it was.
  const std::filesystem::path file = out.empty() ? DefaultOut(scene) : out;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  engine::WriteFileAtomic(file, exported.json);
  return exported;
}

}  // namespace hearth::tools

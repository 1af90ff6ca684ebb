/*
 * Walks a loaded scene for map markers, writes them into one JSON document and collects the
 * navigation boxes on the way. Each entry point makes one rapidjson writer and passes it down by
 * reference, so the order of calls is the order of the text, and what a helper opens it must also
 * close. A bad marker throws MapExportFailure from deep inside the writing. The entry points catch
 * it, put the caller's path in front of the message and return a failed Result, so a half-written
 * document is dropped with its local buffer.
 */
#include "framework/map_edit/map_export.h"

#include <fmt/ranges.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <map>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/map_edit/map_markers.h"

namespace hearth::framework {

// Climbs from the object to its root and puts each parent's name in front: "12" under "Nav" starts
// as "12" and becomes "Nav/12". A root object's path is just its name.
std::string MapObjectPath(const engine::SceneObject& object) {
  std::string path = object.name();
  for (const engine::Transform* up = object.transform().parent(); up != nullptr;
       up = up->parent()) {
    path = up->scene_object().name() + "/" + path;
  }
  return path;
}

namespace {

using MapJsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// A failure while writing: the message names the object and the field.
struct MapExportFailure {
  // Not derived from std::exception, so only a handler for this very type stops it.
  std::string message;
};

// Writes fields at whatever nesting level the shared writer stands at, since it keeps no position
// of its own. The writer is held by reference and must outlive this object; the object's path is
// kept for error messages.
class MapMarkerWriter {
 public:
  MapMarkerWriter(MapJsonWriter& writer, std::string object)
      : w_(writer), object_(std::move(object)) {}

  void Key(const char* key) { w_.Key(key); }
  void Int(const char* key, int value) {
    w_.Key(key);
    w_.Int(value);
  }
  void Float(const char* key, float value) {
    w_.Key(key);
    Number(key, value);
  }
  void String(const char* key, const std::string& value) {
    w_.Key(key);
    // The size is passed along so that a text holding a NUL character is not cut short there.
    w_.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
  }
  // Arrays of numbers on one line ("[1, 0.5, 4]"), arrays of objects one object a line.
  void Floats(const char* key, const std::vector<float>& values) {
    w_.Key(key);
    Raw("[" + FloatList(key, values) + "]");
  }
  void Ints(const char* key, const std::vector<int>& values) {
    w_.Key(key);
    Raw(fmt::format("[{}]", fmt::join(values, ", ")));
  }
  void FloatArrays(const char* key, const std::vector<std::vector<float>>& arrays) {
    w_.Key(key);
    // Two rows {1, 0, 2} and {3, 0, 4} become "[[1, 0, 2], [3, 0, 4]]"; no rows at all give "[]".
    std::string text = "[";
    for (std::size_t i = 0; i < arrays.size(); ++i)
      text += (i > 0 ? ", [" : "[") + FloatList(key, arrays[i]) + "]";
    Raw(text + "]");
  }
  void Vector(const char* key, engine::Vector3 v) { Floats(key, {v.x, v.y, v.z}); }
  // Writes a value without its key, so Key must have been called just before. The key passed here
  // only names the field in an error.
  void Number(const char* key, float value) {
    const std::string text = NumberText(key, value);
    w_.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
  }

 private:
  // The shortest text that reads back as the same float: stable and readable.
  std::string NumberText(const char* key, float value) const {
    // JSON has no form for NaN or infinity, and the raw write that follows would let such a text
    // through unnoticed.
    if (!std::isfinite(value)) {
      throw MapExportFailure{fmt::format("'{}': {} is not a finite number", object_, key)};
    }
    // Formatting the float itself matters: widened to double first, 0.1f would come out as
    // 0.10000000149011612 instead of 0.1.
    return fmt::format("{}", value);
  }
  std::string FloatList(const char* key, const std::vector<float>& values) const {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
      text += (i > 0 ? ", " : "") + NumberText(key, values[i]);
    return text;
  }
  // The text is copied in as it stands, without the pretty writer's line breaks between elements,
  // so callers must hand over a complete, valid array.
  void Raw(const std::string& text) {
    w_.RawValue(text.c_str(), text.size(), rapidjson::kArrayType);
  }

  MapJsonWriter& w_;
  std::string object_;
};

template <class T>
std::vector<T*> MapMarkersOf(const engine::Scene& scene) {
  std::vector<T*> found;
  for (engine::SceneObject* root : scene.GetRootGameObjects()) {
    // The true argument takes in inactive objects too. The order of this list becomes the order of
    // the exported array.
    for (T* t : root->GetComponentsInChildren<T>(true)) found.push_back(t);
  }
  return found;
}

// One array of a marker kind: every marker in hierarchy order, its object and world position
// first, then its fields in their documented order. Two of one id are refused.
template <class T, class Fields>
int MapWriteKind(MapJsonWriter& w, const engine::Scene& scene, const char* kind,
                 const char* type_name, Fields fields) {
  // The key and array are written even when the scene has no marker of this kind, so readers find
  // an empty array rather than a missing key.
  w.Key(kind);
  w.StartArray();
  // Lives for one call, so ids must differ within a kind only: a block 3 and an NPC 3 can stand in
  // the same map.
  std::map<int, std::string> ids;
  int count = 0;
  for (T* marker : MapMarkersOf<T>(scene)) {
    const std::string object = MapObjectPath(marker->scene_object());
    // emplace leaves an existing entry alone, so on a duplicate `it` still points to the first
    // holder of the id, and the message can name both objects.
    if (auto [it, fresh] = ids.emplace(marker->id, object); !fresh) {
      throw MapExportFailure{fmt::format("{} on '{}' has the id {} of '{}'", type_name, object,
                                         marker->id, it->second)};
    }
    MapMarkerWriter m(w, object);
    w.StartObject();
    m.String("object", object);
    m.Vector("position", marker->transform().position());
    // The caller's function adds the kind's own fields while the object is still open; it must not
    // close it.
    fields(m, *marker);
    w.EndObject();
    ++count;
  }
  w.EndArray();
  return count;
}

// The order of these calls and of the fields inside them fixes the layout of the document, so
// moving a line changes the exported bytes. The sum in out.markers leaves out the MapEdit root and
// the navigation boxes.
void MapWriteMarkers(MapJsonWriter& w, const engine::Scene& scene, MapExport& out) {
  out.markers +=
      MapWriteKind<MapEditBlock>(w, scene, "Block", "MapEdit_Block", [](auto& m, auto& b) {
        m.Int("id", b.id);
        m.String("bname", b.bname);
        m.FloatArrays("area_positions", b.area_positions);
        m.Int("safe_zone", b.safe_zone);
        m.Int("sound", b.sound);
        m.Int("priority", b.priority);
        m.Floats("area_positions_one", b.area_positions_one);
        m.Floats("area_positions_two", b.area_positions_two);
        m.Int("buffid", b.buffid);
        m.Int("map_id", b.map_id);
      });
  out.markers += MapWriteKind<MapEditGraveyard>(
      w, scene, "Graveyard", "MapEdit_Graveyard", [](auto& m, auto& g) {
        m.Int("id", g.id);
        m.String("gname", g.gname);
        m.Floats("graveyard_position", g.graveyard_position);
        m.Float("graveyard_radius", g.graveyard_radius);
      });
  out.markers +=
      MapWriteKind<MapEditTeleport>(w, scene, "Teleport", "MapEdit_Teleport", [](auto& m, auto& t) {
        m.Int("id", t.id);
        m.String("tname", t.tname);
        m.Int("map_level", t.map_level);
        m.Floats("teleport_position", t.teleport_position);
        m.Float("teleport_radius", t.teleport_radius);
        m.Int("max_player", t.max_player);
        m.Int("scene_id", t.scene_id);
        m.Ints("cost", t.cost);
        m.Int("map_teleport", t.map_teleport);
      });
  out.markers +=
      MapWriteKind<MapEditMonster>(w, scene, "Monster", "MapEdit_Monster", [](auto& m, auto& x) {
        m.Int("id", x.id);
        m.Int("map_id", x.map_id);
        m.String("mname", x.mname);
        m.Floats("monster_position", x.monster_position);
        m.Float("monster_radius", x.monster_radius);
        m.Ints("monster_id", x.monster_id);
        m.Ints("monster_num", x.monster_num);
        m.Float("patrol_radius", x.patrol_radius);
        m.Float("respawn_time", x.respawn_time);
      });
  out.markers += MapWriteKind<MapEditNpc>(w, scene, "Npc", "MapEdit_Npc", [](auto& m, auto& n) {
    m.Int("id", n.id);
    m.String("nname", n.nname);
    m.Int("npc_id", n.npc_id);
    m.Int("map_id", n.map_id);
    m.Floats("npc_position", n.npc_position);
    m.Int("attacker", n.attacker);
    m.Int("attackable", n.attackable);
    m.String("npc_anim", n.npc_anim);
    m.Int("npc_teleportid", n.npc_teleportid);
  });
  out.markers +=
      MapWriteKind<MapEditSobject>(w, scene, "Sobject", "MapEdit_Sobject", [](auto& m, auto& s) {
        m.Int("id", s.id);
        m.String("sname", s.sname);
        m.Int("sobject_id", s.sobject_id);
        m.Int("map_id", s.map_id);
        m.Floats("sobject_position", s.sobject_position);
        m.Int("teleport_id", s.teleport_id);
      });
}

// The navigation boxes: each NavmeshExport's id is its object's name, its box shown by the
// DrawGizmoCube beside it (from the cube's StartPosition, with the export's extent).
void MapWriteNavigation(MapJsonWriter& w, const engine::Scene& scene, MapExport& out) {
  w.Key("navigation");
  w.StartArray();
  std::map<int, std::string> ids;
  for (NavmeshExport* nav : MapMarkersOf<NavmeshExport>(scene)) {
    const std::string object = MapObjectPath(nav->scene_object());
    int id = 0;
    // The id is parsed from the name here, not taken from nav->id, because that field is only set
    // from the name once Start has run.
    if (!NavmeshExport::ParseId(nav->scene_object().name(), id)) {
      throw MapExportFailure{fmt::format(
          "NavmeshExport on '{}': the object's name is not a decimal number (it is the box's id)",
          object)};
    }
    // Ids are compared as numbers, so objects named "12" and "+12" clash although their names
    // differ.
    if (auto [it, fresh] = ids.emplace(id, object); !fresh) {
      throw MapExportFailure{
          fmt::format("NavmeshExport on '{}' has the id {} of '{}'", object, id, it->second)};
    }
    // The cube is needed for its StartPosition, which the export component does not hold itself.
    const DrawGizmoCube* cube = nav->scene_object().GetComponent<DrawGizmoCube>();
    if (cube == nullptr) {
      throw MapExportFailure{
          fmt::format("NavmeshExport on '{}': no DrawGizmoCube on the same object", object)};
    }
    // What the cube shows once the export has copied its extent over (every frame).
    const engine::Vector3 lo = cube->StartPosition + engine::Vector3(0, nav->kmin, 0);
    // With StartPosition (10, 0, 5), weight 4, height 6, kmin -1 and kmax 3, the box runs from
    // (10, -1, 5) to (14, 3, 11): weight goes along x and height along z, while kmin and kmax
    // bound y.
    const engine::Vector3 hi =
        cube->StartPosition + engine::Vector3(float(nav->weight), nav->kmax, float(nav->height));
    // Written as a negated comparison so that a NaN in kmin or kmax is refused as well as equal or
    // swapped limits.
    if (nav->weight <= 0 || nav->height <= 0 || !(nav->kmax > nav->kmin)) {
      throw MapExportFailure{fmt::format(
          "NavmeshExport on '{}': the box has no extent (weight {}, height {}, kmin {}, kmax {})",
          object, nav->weight, nav->height, nav->kmin, nav->kmax)};
    }
    MapMarkerWriter m(w, object);
    w.StartObject();
    m.String("object", object);
    m.Int("id", id);
    m.Int("weight", nav->weight);
    m.Int("height", nav->height);
    m.Float("kmin", nav->kmin);
    m.Float("kmax", nav->kmax);
    m.Vector("min", lo);
    m.Vector("max", hi);
    w.EndObject();
    // Added last, after the writer has refused any number that is not finite, so a stored box has
    // passed all checks.
    out.boxes.push_back({object, id, lo, hi});
  }
  w.EndArray();
}

}  // namespace

Result<std::vector<MapNavBox>> MapNavigationBoxes(const engine::Scene& scene,
                                                  const std::string& path) {
  MapExport out;
  rapidjson::StringBuffer buffer;
  MapJsonWriter w(buffer);
  try {
    // MapWriteNavigation begins with a key, which is valid only inside an open object. The JSON is
    // thrown away; running the same writer keeps the checks identical to those of ExportMap.
    w.StartObject();
    MapWriteNavigation(w, scene, out);
    w.EndObject();
  } catch (const MapExportFailure& failure) {
    return Fail("{}: {}", path, failure.message);
  }
  // A member of a local is not moved on return by itself; without std::move the vector would be
  // copied.
  return std::move(out.boxes);
}

Result<MapExport> ExportMap(const engine::Scene& scene, const std::string& path) {
  // Inactive objects count here too, so a disabled second MapEdit also makes the export fail.
  const std::vector<MapEdit*> maps = MapMarkersOf<MapEdit>(scene);
  if (maps.empty()) return Fail("{}: no MapEdit (the map's root object carries one)", path);
  if (maps.size() > 1) {
    return Fail("{}: two MapEdit objects, '{}' and '{}'; a scene holds one map", path,
                MapObjectPath(maps[0]->scene_object()), MapObjectPath(maps[1]->scene_object()));
  }
  MapExport out;
  rapidjson::StringBuffer buffer;
  MapJsonWriter w(buffer);
  w.SetIndent(' ', 2);
  try {
    const std::string root = MapObjectPath(maps[0]->scene_object());
    MapMarkerWriter m(w, root);
    w.StartObject();
    m.String("scene", scene.name());
    w.Key("map");
    w.StartObject();
    // `m` was made before "map" was opened, but it follows the shared writer, so these fields land
    // inside "map" until EndObject returns to the outer object.
    m.String("object", root);
    m.Vector("position", maps[0]->transform().position());
    // Stored as one escaped JSON string, not as nested JSON, so its content is not parsed or
    // checked here.
    m.String("Config_json", maps[0]->Config_json);
    w.EndObject();
    MapWriteMarkers(w, scene, out);
    MapWriteNavigation(w, scene, out);
    w.EndObject();
  } catch (const MapExportFailure& failure) {
    return Fail("{}: {}", path, failure.message);
  }
  // Copied only once the outer object is closed, when the buffer holds the whole document.
  out.json.assign(buffer.GetString(), buffer.GetSize());
  out.json += '\n';
  return out;
}

}  // namespace hearth::framework

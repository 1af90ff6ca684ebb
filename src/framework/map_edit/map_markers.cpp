/*
 * Builds the map markers with their default values, draws their wire shapes and registers their
 * types so that scene files can create them. Array fields whose length matters go through wrapper
 * types with JSON readers of their own, which throw a field error before a setter ever stores the
 * value. At run time NavmeshExport takes its id from its object's name in Start and pushes its
 * extent into the cube beside it on each Update; the gizmo pass then draws whatever the cube holds
 * at that moment.
 */
#include "framework/map_edit/map_markers.h"

#include <charconv>
#include <cmath>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/render/debug_draw.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hearth::framework {

engine::Handle<engine::Transform> MapEdit::Trans;

// The static handle is overwritten by each new MapEdit, so with several loaded it follows the one
// constructed last.
MapEdit::MapEdit(engine::SceneObject& owner) : Behaviour(owner) {
  Trans = engine::Handle<engine::Transform>(&transform());
}

std::filesystem::path MapEdit::ConfigFolder(const engine::Engine& engine) {
  return std::filesystem::path(engine.application().dataPath()) /
         "Assets/Game/BuildResources/Lua/config";
}

Result<std::optional<std::string>> MapEdit::MyLoader(const engine::Engine& engine,
                                                     std::string& fileName) {
  std::filesystem::path file;
  try {
    // The suffix is added before the join, so "map/block" is looked up as map/block.bytes below
    // the config folder. A name that would leave the folder throws, which becomes an error result.
    file = engine::JoinInside(ConfigFolder(engine), fileName + ".bytes");
  } catch (const std::exception& e) {
    return Fail("MapEdit.MyLoader: {}", e.what());
  }
  std::error_code ec;
  // A missing file is a success holding an empty optional, which lets the caller tell it from a
  // read error. With `ec` passed, a failed file query counts as missing instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return std::optional<std::string>();
  auto text = engine::ReadFileText(file);
  if (!text) return Fail("MapEdit.MyLoader: {}", text.error());
  // These three bytes are the UTF-8 byte-order mark; left in, they would stand before the first
  // character of the text.
  if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  // Changed only after the file has been read, so on a missing file or an error the caller still
  // has the name it passed in.
  fileName = file.generic_string();
  return std::optional<std::string>(std::move(*text));
}

// The arrays get their full length here, filled with zeros, so a block whose scene entry leaves
// them out still exports two corners of three numbers.
MapEditBlock::MapEditBlock(engine::SceneObject& owner)
    : Behaviour(owner),
      Trans(&transform()),
      area_positions(2, std::vector<float>(3, 0.0f)),
      area_positions_one(3, 0.0f),
      area_positions_two(3, 0.0f) {}

MapEditGraveyard::MapEditGraveyard(engine::SceneObject& owner)
    : Behaviour(owner), Trans(&transform()), graveyard_position(4, 0.0f) {}

MapEditMonster::MapEditMonster(engine::SceneObject& owner)
    : Behaviour(owner),
      Trans(&transform()),
      monster_position(4, 0.0f),
      monster_id(1, 0),
      monster_num(1, 0) {}

MapEditNpc::MapEditNpc(engine::SceneObject& owner)
    : Behaviour(owner), Trans(&transform()), npc_position(4, 0.0f) {}

MapEditSobject::MapEditSobject(engine::SceneObject& owner)
    : Behaviour(owner), Trans(&transform()), sobject_position(4, 0.0f) {}

MapEditTeleport::MapEditTeleport(engine::SceneObject& owner)
    : Behaviour(owner), Trans(&transform()), teleport_position(4, 0.0f), cost(1, 0) {}

DrawGizmo::DrawGizmo(engine::SceneObject& owner) : Behaviour(owner), color(5) {}

void DrawGizmo::DrawGizmos(engine::DebugDraw& draw) {
  using namespace gizmo_colors;
  // Refilled on every pass, so colours loaded from a scene or set by a script do not last. Indexes
  // 0 and 1 are both green, which makes the default colortype 1 green.
  color = {kGreen, kGreen, kRed, kBlue, kYellow};
  // Must follow the refill, which fixes the size at five: indexes 0 to 4 draw, others draw
  // nothing.
  if (colortype < 0 || colortype >= static_cast<int>(color.size())) return;
  const engine::Color c = color[static_cast<std::size_t>(colortype)];
  // Relies on Graveyard, Teleport and Monster being the neighbouring values 2, 3 and 4. A type of
  // 5 (Npc) matches neither branch and draws nothing.
  if (type >= static_cast<int>(ConfigType::Graveyard) &&
      type <= static_cast<int>(ConfigType::Monster)) {
    // The clamp is stored in the member itself. It also bounds the loop below: at 0.0001 a full
    // turn takes about 62,832 lines, while zero or a negative step would never reach the end.
    if (!(m_Theta >= kMinTheta)) m_Theta = kMinTheta;  // NaN too: it would never step
    const engine::Matrix4x4 matrix = transform().localToWorldMatrix();
    // The point lies in the object's local xz plane and the matrix takes it to world space, so
    // rotation tilts the circle and uneven scale stretches it.
    const auto at = [&](float t) {
      return engine::Vector3(matrix *
                             glm::vec4(std::cos(t) * m_Radius, 0, std::sin(t) * m_Radius, 1));
    };
    // The points at t = i * m_Theta below 2 pi, joined in turn; the last joins the first, so the
    // circle is closed whatever the step.
    constexpr float kTurn = 6.28318530718f;
    const engine::Vector3 first = at(0);
    engine::Vector3 previous = first;
    for (int i = 1;; ++i) {
      // Multiplying instead of adding the step each time keeps rounding errors from piling up.
      // With a step of 0.1 the last point is i = 62 at 6.2, and the closing line spans the small
      // rest of the turn.
      const float t = static_cast<float>(i) * m_Theta;
      if (!(t < kTurn)) break;
      const engine::Vector3 point = at(t);
      draw.AddLine(previous, point, c);
      previous = point;
    }
    // With a step of a full turn or more the loop adds no point and `previous` is still `first`,
    // so no line of zero length is drawn.
    if (previous != first) draw.AddLine(previous, first, c);
  } else if (type == static_cast<int>(ConfigType::Block)) {
    const engine::Transform* one = transform().GetChild(0);
    const engine::Transform* two = transform().GetChild(1);
    if (one == nullptr || two == nullptr) return;
    const engine::Vector3 p = one->position();
    const engine::Vector3 q = two->position();
    // The rectangle is flat at the first child's height; q.y is not used. Children at (0, 2, 0)
    // and (4, 5, 3) give the corners (0, 2, 0), (0, 2, 3), (4, 2, 3) and (4, 2, 0).
    const engine::Vector3 corners[4] = {
        {p.x, p.y, p.z}, {p.x, p.y, q.z}, {q.x, p.y, q.z}, {q.x, p.y, p.z}};
    for (int i = 0; i < 4; ++i) draw.AddLine(corners[i], corners[(i + 1) % 4], c);
  }
}

void DrawGizmoCube::DrawGizmos(engine::DebugDraw& draw) const {
  const engine::Vector3 lo = BoxMin(), hi = BoxMax();
  // The corners are already in world space, so the matrix is the identity and the object's own
  // transform has no effect. A box from (10, -1, 5) to (14, 3, 11) has its centre at (12, 1, 8)
  // and the size (4, 4, 6).
  draw.AddWireCube(engine::Matrix4x4(1.0f), (lo + hi) * 0.5f, hi - lo, gizmo_colors::kYellow);
}

bool NavmeshExport::ParseId(const std::string& name, int& id) {
  const char* begin = name.data();
  const char* end = begin + name.size();
  // std::from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand; a name
  // that is only "+" then fails as empty.
  if (begin != end && *begin == '+') ++begin;
  if (begin == end) return false;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Both tests are needed: `ec` catches a name without digits or a number too large for an int,
  // and `ptr` catches trailing text such as "12a". `id` is left untouched in either case.
  if (ec != std::errc() || ptr != end) return false;
  id = value;
  return true;
}

void NavmeshExport::Start() {
  if (!ParseId(scene_object().name(), id)) {
    engine().log().Warning("NavmeshExport on '{}': the object's name is not a decimal number",
                           scene_object().name());
  }
}

void NavmeshExport::Update() {
  CopyToCube();
}

// StartPosition is not copied: it belongs to the cube, while the four extent values set on the
// cube are overwritten. Without a cube this quietly does nothing, whereas the map export refuses
// such an object.
void NavmeshExport::CopyToCube() const {
  DrawGizmoCube* cube = scene_object().GetComponent<DrawGizmoCube>();
  if (cube == nullptr) return;
  cube->weight = weight;
  cube->height = height;
  cube->kmin = kmin;
  cube->kmax = kmax;
}

namespace {
// Arrays of a fixed length: refused while the scene file is checked, naming the field, before
// anything of the scene is made.
template <std::size_t N>
struct MapFixedFloats {
  // The length is part of the type, so the reader for it is chosen at compile time and knows what
  // to demand.
  std::vector<float> values;
};
struct MapCorners {
  std::vector<std::vector<float>> values;
};
}  // namespace
}  // namespace hearth::framework

namespace hearth::engine::json_field {
// These specialisations have to stand in the namespace of the primary template and before the
// registration below, which uses them.
template <std::size_t N>
struct Reader<framework::MapFixedFloats<N>> {
  static framework::MapFixedFloats<N> Read(const rapidjson::Value& v) {
    std::vector<float> values = Reader<std::vector<float>>::Read(v);
    if (values.size() != N) throw FieldError("expected an array of {} numbers", N);
    return {std::move(values)};
  }
};
template <>
struct Reader<framework::MapCorners> {
  static framework::MapCorners Read(const rapidjson::Value& v) {
    std::vector<std::vector<float>> values = Reader<std::vector<std::vector<float>>>::Read(v);
    // The outer size is tested first, because values[0] and values[1] exist only when there are
    // two rows.
    if (values.size() != 2 || values[0].size() != 3 || values[1].size() != 3)
      throw FieldError("expected two arrays of 3 numbers");
    return {std::move(values)};
  }
};
}  // namespace hearth::engine::json_field

namespace hearth::framework {
namespace {
// N is given by the caller and T follows from the member pointer, so one template serves the fixed
// arrays of all marker kinds.
template <std::size_t N, class T>
std::function<void(T&, MapFixedFloats<N>)> MapEditFixed(std::vector<float> T::*member) {
  return [member](T& marker, MapFixedFloats<N> value) { marker.*member = std::move(value.values); };
}

void MapEditAreaPositions(MapEditBlock& block, MapCorners value) {
  block.area_positions = std::move(value.values);
}
}  // namespace

// Has to list the same names as RegisterMapEditTypes: a type added there but not here would be
// missing for tools that filter by this list.
const std::vector<std::string>& MapEditTypeNames() {
  static const std::vector<std::string> names = {
      "MapEdit",       "MapEdit_Block",   "MapEdit_Graveyard", "MapEdit_Monster",
      "MapEdit_Npc",   "MapEdit_Sobject", "MapEdit_Teleport",  "DrawGizmo",
      "DrawGizmoCube", "NavmeshExport"};
  return names;
}

void RegisterMapEditTypes(engine::ComponentFactory& factory) {
  factory.Register<MapEdit>("MapEdit").Field("Config_json", &MapEdit::Config_json);
  {
    using T = MapEditBlock;
    factory.Register<T>("MapEdit_Block")
        .Field("id", &T::id)
        .Field("bname", &T::bname)
        .Setter<MapCorners>("area_positions", &MapEditAreaPositions)
        .Field("safe_zone", &T::safe_zone)
        .Field("sound", &T::sound)
        .Field("priority", &T::priority)
        .Setter<MapFixedFloats<3>>("area_positions_one", MapEditFixed<3>(&T::area_positions_one))
        .Setter<MapFixedFloats<3>>("area_positions_two", MapEditFixed<3>(&T::area_positions_two))
        .Field("buffid", &T::buffid)
        .Field("map_id", &T::map_id);
  }
  {
    using T = MapEditGraveyard;
    factory.Register<T>("MapEdit_Graveyard")
        .Field("id", &T::id)
        .Field("gname", &T::gname)
        .Setter<MapFixedFloats<4>>("graveyard_position", MapEditFixed<4>(&T::graveyard_position))
        .Field("graveyard_radius", &T::graveyard_radius);
  }
  {
    using T = MapEditMonster;
    // Only the position has a fixed length; monster_id and monster_num are plain fields whose
    // length is not checked by this registration.
    factory.Register<T>("MapEdit_Monster")
        .Field("id", &T::id)
        .Field("map_id", &T::map_id)
        .Field("mname", &T::mname)
        .Setter<MapFixedFloats<4>>("monster_position", MapEditFixed<4>(&T::monster_position))
        .Field("monster_radius", &T::monster_radius)
        .Field("monster_id", &T::monster_id)
        .Field("monster_num", &T::monster_num)
        .Field("patrol_radius", &T::patrol_radius)
        .Field("respawn_time", &T::respawn_time);
  }
  {
    using T = MapEditNpc;
    factory.Register<T>("MapEdit_Npc")
        .Field("id", &T::id)
        .Field("nname", &T::nname)
        .Field("npc_id", &T::npc_id)
        .Field("map_id", &T::map_id)
        .Setter<MapFixedFloats<4>>("npc_position", MapEditFixed<4>(&T::npc_position))
        .Field("attacker", &T::attacker)
        .Field("attackable", &T::attackable)
        .Field("npc_anim", &T::npc_anim)
        .Field("npc_teleportid", &T::npc_teleportid);
  }
  {
    using T = MapEditSobject;
    factory.Register<T>("MapEdit_Sobject")
        .Field("id", &T::id)
        .Field("sname", &T::sname)
        .Field("sobject_id", &T::sobject_id)
        .Field("map_id", &T::map_id)
        .Setter<MapFixedFloats<4>>("sobject_position", MapEditFixed<4>(&T::sobject_position))
        .Field("teleport_id", &T::teleport_id);
  }
  {
    using T = MapEditTeleport;
    factory.Register<T>("MapEdit_Teleport")
        .Field("id", &T::id)
        .Field("tname", &T::tname)
        .Field("map_level", &T::map_level)
        .Setter<MapFixedFloats<4>>("teleport_position", MapEditFixed<4>(&T::teleport_position))
        .Field("teleport_radius", &T::teleport_radius)
        .Field("max_player", &T::max_player)
        .Field("scene_id", &T::scene_id)
        .Field("cost", &T::cost)
        .Field("map_teleport", &T::map_teleport);
  }
  // "type" names the component in a scene file, so the field takes another key there.
  factory.Register<DrawGizmo>("DrawGizmo")
      .Field(DrawGizmo::kTypeField, &DrawGizmo::type)
      .Field("m_Radius", &DrawGizmo::m_Radius)
      .Field("m_Theta", &DrawGizmo::m_Theta)
      .Field("colortype", &DrawGizmo::colortype)
      .Field("color", &DrawGizmo::color);
  // On an object with a NavmeshExport, only StartPosition keeps its loaded value once that
  // component has updated.
  factory.Register<DrawGizmoCube>("DrawGizmoCube")
      .Field("StartPosition", &DrawGizmoCube::StartPosition)
      .Field("weight", &DrawGizmoCube::weight)
      .Field("height", &DrawGizmoCube::height)
      .Field("kmin", &DrawGizmoCube::kmin)
      .Field("kmax", &DrawGizmoCube::kmax);
  // A loaded id lasts until Start, which replaces it when the object's name is a number.
  factory.Register<NavmeshExport>("NavmeshExport")
      .Field("id", &NavmeshExport::id)
      .Field("weight", &NavmeshExport::weight)
      .Field("height", &NavmeshExport::height)
      .Field("kmin", &NavmeshExport::kmin)
      .Field("kmax", &NavmeshExport::kmax);
}

// Drawing does not refresh the cubes, so a NavmeshExport changed since its last Update still shows
// its old box.
void DrawMapGizmos(engine::Engine& engine, engine::DebugDraw& draw) {
  for (DrawGizmo* gizmo : engine.FindObjectsOfType<DrawGizmo>()) {
    if (gizmo->is_active_and_enabled()) gizmo->DrawGizmos(draw);
  }
  for (DrawGizmoCube* cube : engine.FindObjectsOfType<DrawGizmoCube>()) {
    if (cube->is_active_and_enabled()) cube->DrawGizmos(draw);
  }
}

}  // namespace hearth::framework

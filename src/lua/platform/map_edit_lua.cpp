// The map markers for scripts: MapEdit (with MapEdit.ConfigType and MapEdit.MyLoader), the six
// marker kinds with their `positions` records, DrawGizmo (with DrawGizmo.ConfigType),
// DrawGizmoCube and NavmeshExport.
#include <string>
#include <tuple>

#include "engine/engine.h"
#include "engine/error.h"
#include "framework/map_edit/map_markers.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using namespace hearth::framework;

// Moves the global `outer.inner` (registered under its dotted name) into the table `outer`, so
// scripts reach it as MapEdit.ConfigType.
void NestMapEditGlobal(State& state, const char* outer, const char* inner) {
  lua_State* L = state.get();
  // Must match the name used at registration: "MapEdit" and "ConfigType" give
  // "MapEdit.ConfigType". That is one global whose name contains a dot, which a script could not
  // reach by writing MapEdit.ConfigType.
  const std::string dotted = std::string(outer) + "." + inner;
  // The outer class has to be registered before this call, because the raw write below needs a
  // table here.
  lua_getglobal(L, outer);
  lua_getglobal(L, dotted.c_str());
  // lua_rawset expects the key beneath the value. The stack goes from table, value, key to table,
  // key, value once the insert has moved the key down one place.
  lua_pushstring(L, inner);
  lua_insert(L, -2);
  // Writes straight into the table without running a __newindex handler that its metatable may
  // have, and pops the key and the value.
  lua_rawset(L, -3);
  // Drops the outer table, which leaves the stack as it was on entry.
  lua_pop(L, 1);
  // Setting a global to nil removes it. The type itself stays reachable through the outer table,
  // so scripts are left with one way to name it.
  lua_pushnil(L);
  lua_setglobal(L, dotted.c_str());
}

// Registers R as the positions record of one marker kind, for example "MapEdit_Block.positions",
// and then nests it in that marker's table. The marker class must already be registered under the
// same name.
template <class R>
void MapEditPositionsRecord(State& state, const char* marker) {
  const std::string name = std::string(marker) + ".positions";
  auto cls = ValueClass<R>(state, name, "a position: x, y, z (and a, where the marker has it)");
  cls.Constructor("a record at the origin")
      .Field("x", &R::x, "x")
      .Field("y", &R::y, "y (height)")
      .Field("z", &R::z, "z");
  // Decided at compile time for each R: a record without a member a skips the field instead of
  // failing to compile, so one template covers records of three and of four numbers.
  if constexpr (requires(R r) { r.a; }) cls.Field("a", &R::a, "the fourth value");
  NestMapEditGlobal(state, marker, "positions");
}

// Turns the loader's three outcomes into what Lua expects: bytes and a path on success, nil and
// the name for a missing file, and a raised error for a refused name.
std::tuple<std::optional<std::string>, std::string> MapEditMyLoader(engine::Engine& engine,
                                                                    std::string fileName) {
  // fileName goes into the loader and also comes back as the second result. According to the help
  // text it holds the file's path by then if the file was found, so it has to be read after this
  // call.
  auto loaded = MapEdit::MyLoader(engine, fileName);
  // Covers only the loader's error case. A missing file is not an error: it arrives as an empty
  // optional and passes this test.
  if (!loaded) throw hearth::Error("{}", loaded.error());
  // The empty optional reaches the script as nil, so a script can test the first result before it
  // uses the bytes.
  return {std::move(*loaded), fileName};
}
}  // namespace

// The order inside is fixed by the nesting step: a class is registered first, then its inner type
// under the dotted name, and then the inner type is moved into the class's table. The engine is
// kept by reference for MyLoader, so it must outlive the scripts.
void RegisterMapEdit(State& state, engine::Engine& engine) {
  // Trans and Transf are easy to confuse. Trans is static, one handle shared by the whole program
  // and replaced when a script assigns it, while Transf is read from a particular MapEdit and has
  // no setter.
  Class<MapEdit>(state, "MapEdit", "The root marker of a map laid out in a scene")
      .Base<engine::Behaviour>()
      .Field("Config_json", &MapEdit::Config_json, "the map's configuration (JSON text)")
      .Property("Transf", &MapEdit::Transf, "its own transform")
      .StaticProperty(
          "Trans", [] { return MapEdit::Trans; },
          [](engine::Handle<engine::Transform> t) { MapEdit::Trans = t; },
          "the transform of the last MapEdit created")
      .Static(
          "MyLoader", [&engine](std::string fileName) { return MapEditMyLoader(engine, fileName); },
          {"fileName"},
          "the bytes of the configuration table Assets/Game/BuildResources/Lua/config/"
          "<fileName>.bytes below Application.dataPath (a byte-order mark dropped) and the "
          "file's path; nil and the name when there is no such file; a name leaving the folder "
          "raises an error");
  // Registered under the dotted name for a moment only; the call that follows moves it into
  // MapEdit.
  Enum<MapEdit::ConfigType>(state, "MapEdit.ConfigType",
                            {{"Scene", MapEdit::ConfigType::Scene},
                             {"All", MapEdit::ConfigType::All},
                             {"Block", MapEdit::ConfigType::Block},
                             {"Graveyard", MapEdit::ConfigType::Graveyard},
                             {"Teleport", MapEdit::ConfigType::Teleport},
                             {"Monster", MapEdit::ConfigType::Monster},
                             {"Npc", MapEdit::ConfigType::Npc},
                             {"Sobject", MapEdit::ConfigType::Sobject}},
                            "what a map configuration table describes");
  // MapEdit is in place by now, so the enumeration can be moved into it.
  NestMapEditGlobal(state, "MapEdit", "ConfigType");

  {
    using T = MapEditBlock;
    // safe_zone is described as a number, and Lua treats 0 as true, so scripts should compare it
    // with 1 instead of testing it directly. Trans here is the block's own transform, unlike the
    // static Trans of MapEdit.
    Class<T>(state, "MapEdit_Block", "A block (an area) of the map")
        .Base<engine::Behaviour>()
        .Field("Trans", &T::Trans, "its own transform")
        .Field("id", &T::id, "its id in the map configuration")
        .Field("bname", &T::bname, "the block's name")
        .Field("area_positions", &T::area_positions, "two corners of 3 numbers")
        .Field("safe_zone", &T::safe_zone, "1: a safe zone (no fights)")
        .Field("sound", &T::sound, "the block's sound")
        .Field("priority", &T::priority, "which of overlapping blocks counts first")
        .Field("area_positions_one", &T::area_positions_one, "3 numbers")
        .Field("area_positions_two", &T::area_positions_two, "3 numbers")
        .Field("buffid", &T::buffid, "the buff the block gives")
        .Field("map_id", &T::map_id, "the map it belongs to");
    // Comes after the class above because the record is stored in its table. Every marker kind
    // gets a separate record type, even where the fields look alike.
    MapEditPositionsRecord<MapEditBlock::positions>(state, "MapEdit_Block");
  }
  {
    using T = MapEditGraveyard;
    // graveyard_position is described as four numbers, x, y, z and a, where the corners of a block
    // take three each.
    Class<T>(state, "MapEdit_Graveyard", "A graveyard (a respawn point) of the map")
        .Base<engine::Behaviour>()
        .Field("Trans", &T::Trans, "its own transform")
        .Field("id", &T::id, "its id in the map configuration")
        .Field("gname", &T::gname, "the graveyard's name")
        .Field("graveyard_position", &T::graveyard_position, "x, y, z, a")
        .Field("graveyard_radius", &T::graveyard_radius, "the respawn radius");
    MapEditPositionsRecord<MapEditGraveyard::positions>(state, "MapEdit_Graveyard");
  }
  {
    using T = MapEditMonster;
    // monster_id and monster_num belong together: the second tells how many to spawn of each id in
    // the first, so a script that changes one has to keep the other in step.
    Class<T>(state, "MapEdit_Monster", "A monster spawn of the map")
        .Base<engine::Behaviour>()
        .Field("Trans", &T::Trans, "its own transform")
        .Field("id", &T::id, "its id in the map configuration")
        .Field("map_id", &T::map_id, "the map it belongs to")
        .Field("mname", &T::mname, "the spawn's name")
        .Field("monster_position", &T::monster_position, "x, y, z, a")
        .Field("monster_radius", &T::monster_radius, "the radius monsters appear in")
        .Field("monster_id", &T::monster_id, "the monster ids (a table)")
        .Field("monster_num", &T::monster_num, "how many of each (a table)")
        .Field("patrol_radius", &T::patrol_radius, "how far they roam")
        .Field("respawn_time", &T::respawn_time, "seconds before one comes back");
    MapEditPositionsRecord<MapEditMonster::positions>(state, "MapEdit_Monster");
  }
  {
    using T = MapEditNpc;
    // attacker and attackable are independent flags that count as set when they are 1. An NPC with
    // 0 and 1 can be hit but does not attack. As with safe_zone, compare them with 1, since 0 is
    // true in Lua.
    Class<T>(state, "MapEdit_Npc", "An NPC of the map")
        .Base<engine::Behaviour>()
        .Field("Trans", &T::Trans, "its own transform")
        .Field("id", &T::id, "its id in the map configuration")
        .Field("nname", &T::nname, "the NPC's name")
        .Field("npc_id", &T::npc_id, "the NPC's id")
        .Field("map_id", &T::map_id, "the map it belongs to")
        .Field("npc_position", &T::npc_position, "x, y, z, a")
        .Field("attacker", &T::attacker, "1: it attacks")
        .Field("attackable", &T::attackable, "1: it can be attacked")
        .Field("npc_anim", &T::npc_anim, "the state it plays")
        .Field("npc_teleportid", &T::npc_teleportid, "the teleport it offers");
    MapEditPositionsRecord<MapEditNpc::positions>(state, "MapEdit_Npc");
  }
  {
    using T = MapEditSobject;
    // id and sobject_id are different numbers: the first identifies this entry in the map
    // configuration, the second the scene object it places.
    Class<T>(state, "MapEdit_Sobject", "A scene object of the map")
        .Base<engine::Behaviour>()
        .Field("Trans", &T::Trans, "its own transform")
        .Field("id", &T::id, "its id in the map configuration")
        .Field("sname", &T::sname, "the scene object's name")
        .Field("sobject_id", &T::sobject_id, "the scene object's id")
        .Field("map_id", &T::map_id, "the map it belongs to")
        .Field("sobject_position", &T::sobject_position, "x, y, z, a")
        .Field("teleport_id", &T::teleport_id, "the teleport it leads to");
    MapEditPositionsRecord<MapEditSobject::positions>(state, "MapEdit_Sobject");
  }
  {
    using T = MapEditTeleport;
    // scene_id and map_teleport together describe the far side: the scene to enter and the
    // teleport to arrive at. id remains this teleport's own entry in the configuration.
    Class<T>(state, "MapEdit_Teleport", "A teleport of the map")
        .Base<engine::Behaviour>()
        .Field("Trans", &T::Trans, "its own transform")
        .Field("id", &T::id, "its id in the map configuration")
        .Field("tname", &T::tname, "the teleport's name")
        .Field("map_level", &T::map_level, "the level the map needs")
        .Field("teleport_position", &T::teleport_position, "x, y, z, a")
        .Field("teleport_radius", &T::teleport_radius, "the radius it takes players from")
        .Field("max_player", &T::max_player, "the most players it takes")
        .Field("scene_id", &T::scene_id, "the scene it leads to")
        .Field("cost", &T::cost, "what it costs (a table)")
        .Field("map_teleport", &T::map_teleport, "the teleport on the other side");
    MapEditPositionsRecord<MapEditTeleport::positions>(state, "MapEdit_Teleport");
  }

  // The colours are refilled by each gizmo pass, so a script's change to color lasts until the
  // next pass; choosing another colortype is the lasting way to recolour. m_Theta sets the cost of
  // the circle: a full turn of about 6.283 radians takes some 63 steps at 0.1, but about 62,832 at
  // the minimum of 0.0001.
  Class<DrawGizmo>(state, "DrawGizmo", "A marker's wire shape in the debug overlay")
      .Base<engine::Behaviour>()
      .Field("type", &DrawGizmo::type, "a DrawGizmo.ConfigType")
      .Field("m_Radius", &DrawGizmo::m_Radius, "the circle's radius")
      .Field("m_Theta", &DrawGizmo::m_Theta, "the circle's step angle in radians (at least 0.0001)")
      .Field("colortype", &DrawGizmo::colortype, "index into color")
      .Field("color", &DrawGizmo::color, "five colours, refilled by each gizmo pass");
  // A separate enumeration from MapEdit.ConfigType, with five names against eight there. A shared
  // name such as Block need not have the same number in both, so values should not be exchanged
  // between them.
  Enum<DrawGizmo::ConfigType>(state, "DrawGizmo.ConfigType",
                              {{"Block", DrawGizmo::ConfigType::Block},
                               {"Graveyard", DrawGizmo::ConfigType::Graveyard},
                               {"Teleport", DrawGizmo::ConfigType::Teleport},
                               {"Monster", DrawGizmo::ConfigType::Monster},
                               {"Npc", DrawGizmo::ConfigType::Npc}},
                              "the shape a DrawGizmo draws");
  // The same move as for MapEdit, possible now that the DrawGizmo table exists.
  NestMapEditGlobal(state, "DrawGizmo", "ConfigType");
  // height is not vertical here: weight and height span the floor in x and z, and the vertical
  // range comes from kmin and kmax. Both are measured from StartPosition, so a start at y = 10
  // with kmin 1 and kmax 4 gives a box from 11 to 14.
  Class<DrawGizmoCube>(state, "DrawGizmoCube", "A yellow wire box (a navigation box)")
      .Base<engine::Behaviour>()
      .Field("StartPosition", &DrawGizmoCube::StartPosition, "the box's low corner, before kmin")
      .Field("weight", &DrawGizmoCube::weight, "its extent in x")
      .Field("height", &DrawGizmoCube::height, "its extent in z")
      .Field("kmin", &DrawGizmoCube::kmin, "its bottom above StartPosition")
      .Field("kmax", &DrawGizmoCube::kmax, "its top above StartPosition");
  // Uses the same odd axes as DrawGizmoCube, with weight in x and height in z, but it has no
  // StartPosition field.
  Class<NavmeshExport>(state, "NavmeshExport",
                       "A navigation box of the map; its id is its object's name")
      .Base<engine::Behaviour>()
      .Field("id", &NavmeshExport::id, "its id in the map configuration")
      .Field("weight", &NavmeshExport::weight, "its extent in x")
      .Field("height", &NavmeshExport::height, "its extent in z")
      .Field("kmin", &NavmeshExport::kmin, "its bottom")
      .Field("kmax", &NavmeshExport::kmax, "its top");
}

}  // namespace hearth::lua::platform

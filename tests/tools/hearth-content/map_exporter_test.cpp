// The map configuration export (`hearth-content map` and the content build): every marker with
// its fields in its documented order and form, the same bytes for the same scene, errors that
// name the scene and the object, and the navigation boxes reaching the navigation bake.
#include "hearth-content/map_exporter.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/navigation.h"
#include "hearth-content/build_config.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "hearth-content/nav_mesh_baker.h"
#include "support/test_engine.h"

namespace hearth::tools {
namespace {

// One marker of each kind below the map's root, beside a component only the game knows (the
// export leaves it out) and a layer of the game's own.
const std::string kForest = R"({"name": "Forest", "objects": [
  {"name": "Director", "components": [{"type": "LuaComponent", "script": "forest"}]},
  {"name": "Map", "position": [0, 0, 40], "components": [
     {"type": "MapEdit", "Config_json": "{\"map_id\": 2, \"名\": \"森林\"}"}],
   "children": [
     {"name": "Camp", "layer": "Terrain", "components": [{"type": "MapEdit_Block", "id": 1,
        "bname": "camp", "area_positions": [[0, 0, 0], [4, 0.5, 4]], "safe_zone": 1, "sound": 2,
        "priority": 3, "area_positions_one": [0, 0, 0], "area_positions_two": [4, 0.5, 4],
        "buffid": 4, "map_id": 2}]},
     {"name": "Grave", "position": [1, 0, 1], "components": [{"type": "MapEdit_Graveyard",
        "id": 1, "gname": "grave", "graveyard_position": [1, 0, 41, 90], "graveyard_radius": 2.5}]},
     {"name": "Spawns", "children": [
       {"name": "Wolves", "position": [-3, 0, 12], "components": [{"type": "MapEdit_Monster",
          "id": 7, "map_id": 2, "mname": "wolves", "monster_position": [-3, 0, 52, 0.1],
          "monster_radius": 2, "monster_id": [101], "monster_num": [2], "patrol_radius": 3,
          "respawn_time": 30}, {"type": "DrawGizmo", "gizmoType": 4, "m_Radius": 2}]},
       {"name": "Bears", "components": [{"type": "MapEdit_Monster", "id": 3, "mname": "bears"}]}]},
     {"name": "Guard", "components": [{"type": "MapEdit_Npc", "id": 1, "nname": "guard",
        "npc_id": 7, "map_id": 2, "npc_position": [0, 0, 40, 180], "attacker": 1,
        "attackable": 0, "npc_anim": "idle", "npc_teleportid": 5}]},
     {"name": "Chest", "active": false, "components": [{"type": "MapEdit_Sobject", "id": 1,
        "sname": "chest", "sobject_id": 9, "map_id": 2, "sobject_position": [1, 2, 3, 4],
        "teleport_id": 5}]},
     {"name": "Gate", "components": [{"type": "MapEdit_Teleport", "id": 5, "tname": "gate",
        "map_level": 3, "teleport_position": [0, 0, 64, 0], "teleport_radius": 1.5,
        "max_player": 10, "scene_id": 1, "cost": [100], "map_teleport": 1}]},
     {"name": "Nav", "children": [{"name": "12", "components": [
        {"type": "NavmeshExport", "weight": 20, "height": 24, "kmin": -0.2, "kmax": 0},
        {"type": "DrawGizmoCube", "StartPosition": [-10, 0, 40]}]}]}]}]})";

// What the export writes for it, byte for byte.
const std::string kForestMap = R"({
  "scene": "Forest",
  "map": {
    "object": "Map",
    "position": [0, 0, 40],
    "Config_json": "{\"map_id\": 2, \"名\": \"森林\"}"
  },
  "Block": [
    {
      "object": "Map/Camp",
      "position": [0, 0, 40],
      "id": 1,
      "bname": "camp",
      "area_positions": [[0, 0, 0], [4, 0.5, 4]],
      "safe_zone": 1,
      "sound": 2,
      "priority": 3,
      "area_positions_one": [0, 0, 0],
      "area_positions_two": [4, 0.5, 4],
      "buffid": 4,
      "map_id": 2
    }
  ],
  "Graveyard": [
    {
      "object": "Map/Grave",
      "position": [1, 0, 41],
      "id": 1,
      "gname": "grave",
      "graveyard_position": [1, 0, 41, 90],
      "graveyard_radius": 2.5
    }
  ],
  "Teleport": [
    {
      "object": "Map/Gate",
      "position": [0, 0, 40],
      "id": 5,
      "tname": "gate",
      "map_level": 3,
      "teleport_position": [0, 0, 64, 0],
      "teleport_radius": 1.5,
      "max_player": 10,
      "scene_id": 1,
      "cost": [100],
      "map_teleport": 1
    }
  ],
  "Monster": [
    {
      "object": "Map/Spawns/Wolves",
      "position": [-3, 0, 52],
      "id": 7,
      "map_id": 2,
      "mname": "wolves",
      "monster_position": [-3, 0, 52, 0.1],
      "monster_radius": 2,
      "monster_id": [101],
      "monster_num": [2],
      "patrol_radius": 3,
      "respawn_time": 30
    },
    {
      "object": "Map/Spawns/Bears",
      "position": [0, 0, 40],
      "id": 3,
      "map_id": 0,
      "mname": "bears",
      "monster_position": [0, 0, 0, 0],
      "monster_radius": 0,
      "monster_id": [0],
      "monster_num": [0],
      "patrol_radius": 0,
      "respawn_time": 0
    }
  ],
  "Npc": [
    {
      "object": "Map/Guard",
      "position": [0, 0, 40],
      "id": 1,
      "nname": "guard",
      "npc_id": 7,
      "map_id": 2,
      "npc_position": [0, 0, 40, 180],
      "attacker": 1,
      "attackable": 0,
      "npc_anim": "idle",
      "npc_teleportid": 5
    }
  ],
  "Sobject": [
    {
      "object": "Map/Chest",
      "position": [0, 0, 40],
      "id": 1,
      "sname": "chest",
      "sobject_id": 9,
      "map_id": 2,
      "sobject_position": [1, 2, 3, 4],
      "teleport_id": 5
    }
  ],
  "navigation": [
    {
      "object": "Map/Nav/12",
      "id": 12,
      "weight": 20,
      "height": 24,
      "kmin": -0.2,
      "kmax": 0,
      "min": [-10, -0.2, 40],
      "max": [10, 0, 64]
    }
  ]
}
)";

// The forest puts Camp on the layer "Terrain", a name that comes from these settings, so the
// direct exports of that scene are given them.
engine::ProjectSettings GameSettings() {
  engine::ProjectSettings project;
  project.layers.push_back({9, "Terrain"});
  return project;
}

// The expected text fixes several rules at once. Positions are in world space: Wolves at z 12
// below Map at z 40 is written as 52. Fields that a marker leaves out are written with defaults,
// as for Bears. The inactive Chest is exported too, and the monsters keep their scene order, id 7
// before id 3.
TEST(MapExporterTest, EveryMarkerWithItsFieldsInItsDocumentedOrderAndForm) {
  const framework::MapExport exported =
      MapExporter::Export(kForest, "Forest.scene", GameSettings());
  EXPECT_EQ(exported.json, kForestMap);
  // One block, one graveyard, one teleport, two monsters, one npc and one sobject make 7. The
  // MapEdit object itself and the navigation box are not counted.
  EXPECT_EQ(exported.markers, 7);
  ASSERT_EQ(exported.boxes.size(), 1u);
  // The box takes its id from its object's name, "12". Its extent starts at the cube's
  // StartPosition: x runs from -10 by the weight of 20 to 10, z from 40 by the height of 24 to 64,
  // and y from kmin to kmax.
  EXPECT_EQ(exported.boxes[0].id, 12);
  // The same scene gives the same bytes, and so does the same scene written another way.
  EXPECT_EQ(MapExporter::Export(kForest, "Forest.scene", GameSettings()).json, kForestMap);
  std::string spaced = kForest;
  // The search text is 15 characters long, the count that replace takes out. The new text puts a
  // space before the colon, so it no longer matches and the loop moves on to the next occurrence.
  // Only whitespace between JSON tokens changes.
  for (std::size_t at = spaced.find("\"components\": ["); at != std::string::npos;
       at = spaced.find("\"components\": [", at + 4))
    spaced.replace(at, 15, "\"components\" :\n\t[");
  EXPECT_EQ(MapExporter::Export(spaced, "Forest.scene", GameSettings()).json, kForestMap);
  // HasMap looks for a MapEdit component, so a scene with ordinary objects alone has no map.
  EXPECT_TRUE(MapExporter::HasMap(kForest));
  EXPECT_FALSE(MapExporter::HasMap(R"({"name": "Town", "objects": [{"name": "A"}]})"));
}

TEST(MapExporterTest, ErrorsNameTheSceneAndTheObject) {
  // Wraps the children in a valid root object "Map", so the expected paths start with "Map/" and
  // each case using it carries just the one mistake under test. For the two maps, the wrapper
  // supplies the first and the child "Other" the second.
  const auto map = [](const std::string& children) {
    return R"({"name": "S", "objects": [{"name": "Map", "components": [{"type": "MapEdit"}],
               "children": [)" +
           children + "]}]}";
  };
  // The first field labels the case in a failure, and the last is a part of the expected error.
  // The misnamed box and the one without a cube both set kmax to 1, so a missing extent cannot be
  // what stops them. The flat box leaves out kmin and kmax, which makes its height zero.
  const struct {
    const char* what;
    std::string json;
    const char* message;
  } cases[] = {
      {"not JSON", "{", "not a scene"},
      {"no map", R"({"name": "S", "objects": [{"name": "A"}]})", "no MapEdit"},
      {"two maps", map(R"({"name": "Other", "components": [{"type": "MapEdit"}]})"),
       "two MapEdit objects, 'Map' and 'Map/Other'"},
      {"one id twice", map(R"({"name": "A", "components": [{"type": "MapEdit_Npc", "id": 4}]},
              {"name": "B", "components": [{"type": "MapEdit_Npc", "id": 4}]})"),
       "MapEdit_Npc on 'Map/B' has the id 4 of 'Map/A'"},
      {"a box named by no number",
       map(R"({"name": "north", "components": [{"type": "NavmeshExport", "weight": 1,
              "height": 1, "kmax": 1}, {"type": "DrawGizmoCube"}]})"),
       "NavmeshExport on 'Map/north': the object's name is not a decimal number"},
      {"a box without its cube",
       map(R"({"name": "3", "components": [{"type": "NavmeshExport", "weight": 1, "height": 1,
              "kmax": 1}]})"),
       "NavmeshExport on 'Map/3': no DrawGizmoCube"},
      {"a flat box",
       map(R"({"name": "3", "components": [{"type": "NavmeshExport", "weight": 1, "height": 1},
              {"type": "DrawGizmoCube"}]})"),
       "NavmeshExport on 'Map/3': the box has no extent"},
      {"a short position", map(R"({"name": "W", "components": [{"type": "MapEdit_Monster",
              "monster_position": [1, 2, 3]}]})"),
       "monster_position: expected an array of 4 numbers"},
      {"a corner too many", map(R"({"name": "C", "components": [{"type": "MapEdit_Block",
              "area_positions": [[0, 0, 0], [1, 1, 1], [2, 2, 2]]}]})"),
       "area_positions: expected two arrays of 3 numbers"},
      {"a name for a number",
       map(R"({"name": "W", "components": [{"type": "MapEdit_Monster", "id": "seven"}]})"),
       "id: expected a 32-bit integer"},
  };
  hearth::testing::TempDir dir;
  for (const auto& c : cases) {
    // Each case overwrites the same scene file, so the files do not pile up and the name to look
    // for in the message stays the same.
    engine::WriteFileAtomic(dir.path() / "Bad.scene", c.json);
    try {
      MapExporter::ExportFile(dir.path() / "Bad.scene", dir.path() / "Bad.map.json");
      // Reached only when the export did not throw. ADD_FAILURE is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << c.what;
    } catch (const BuildError& e) {
      // The scene's name is required in every message, even for text that is not JSON and so has
      // no object to name.
      EXPECT_NE(std::string(e.what()).find("Bad.scene"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  // All cases share this output path and nothing in the loop removes it, so one check at the end
  // shows that no failed export left a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Bad.map.json"));
}

TEST(MapExporterTest, TheSubcommandWritesBesideTheSceneWithTheGamesSettings) {
  hearth::testing::TempDir dir;
  // ExportFile is not handed any settings. It has to find this file in a folder above the scene,
  // since the scene lies one level down in Assets and uses the layer "Terrain".
  engine::WriteFileAtomic(dir.path() / "game/project-settings.json",
                          R"({"layers": {"9": "Terrain"}})");
  const auto scene = dir.path() / "game/Assets/Forest.scene";
  engine::WriteFileAtomic(scene, kForest);
  EXPECT_EQ(MapExporter::DefaultOut(scene), dir.path() / "game/Assets/Forest.map.json");
  // An empty output path selects DefaultOut, which replaces ".scene" with ".map.json" in the same
  // folder.
  MapExporter::ExportFile(scene, {});
  // A missing file reads as empty text here, so it shows up as a failed comparison instead of an
  // access to an empty optional.
  EXPECT_EQ(engine::ReadFileText(dir.path() / "game/Assets/Forest.map.json").value_or(""),
            kForestMap);
  // The same change of extension, applied to an asset name in the build instead of a path on disk.
  EXPECT_EQ(MapExporter::ConfigAssetName("Assets/Game/BuildResources/Scene/scene/Forest.scene"),
            "Assets/Game/BuildResources/Scene/scene/Forest.map.json");
}

// The demo's forest carries its exported map in the tree (the development entrance reads it
// from there): it must be the export of the scene as it is now.
TEST(MapExporterTest, TheDemosForestMapIsTheExportOfItsScene) {
  // HEARTH_SOURCE_DIR points into the source tree, so this test reads the demo's real files, not
  // copies in a temporary folder.
  const std::filesystem::path folder =
      std::filesystem::path(HEARTH_SOURCE_DIR) / "demo/Assets/Game/BuildResources/Scene/scene";
  const auto scene = engine::ReadFileText(folder / "Forest.scene");
  // Stops the test here if the scene cannot be read, because the optional is dereferenced next.
  ASSERT_TRUE(scene);
  const framework::MapExport exported = MapExporter::Export(
      *scene, "Forest.scene", NavMeshBaker::ProjectSettingsAbove(folder / "Forest.scene"));
  // Compared byte for byte: a change to the scene, or to the form of the export, fails here until
  // the command in the message has been run again.
  EXPECT_EQ(engine::ReadFileText(folder / "Forest.map.json").value_or(""), exported.json)
      << "run: hearth-content map demo/Assets/Game/BuildResources/Scene/scene/Forest.scene";
  // A lower bound lets the demo gain markers without a change here, while the number of navigation
  // boxes is fixed.
  EXPECT_GE(exported.markers, 7);
  EXPECT_EQ(exported.boxes.size(), 1u);
}

// A surface with ground at x 0..10 only; the map's box lies beyond it, at x 20..30, 1 up.
std::string SurfaceScene(const std::string& box) {
  // The ground is 0.2 thick and centred at y -0.1, so its top lies at y 0; it covers 0 to 10 in z
  // as well. The argument is pasted in as the map's children, and an empty string leaves the map
  // without any.
  return R"({"name": "Field", "objects": [
    {"name": "Level", "components": [{"type": "NavMeshSurface", "agentRadius": 0.3}], "children": [
      {"name": "Ground", "position": [5, -0.1, 5],
       "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]}]},
    {"name": "Map", "components": [{"type": "MapEdit"}], "children": [)" +
         box + "]}]}";
}
// From the start at x 20 and z 0, the weight of 10 gives x 20 to 30 and the height of 10 gives z 0
// to 10. kmin and kmax give y 0 to 1, so the top is a surface at y 1.
const std::string kBox = R"({"name": "1", "components": [
    {"type": "NavmeshExport", "weight": 10, "height": 10, "kmin": 0, "kmax": 1},
    {"type": "DrawGizmoCube", "StartPosition": [20, 0, 0]}]})";

// Loads the baked bytes into a fresh engine and looks for the mesh within 0.3 of the point, in all
// areas (mask -1). The height is checked as well, so a surface at another level does not count:
// for a point at y 0 below the box's top, the hit would be 1 away.
bool Walkable(const engine::Bytes& mesh, engine::Vector3 at) {
  auto data = engine::NavMeshData::FromBytes(mesh, "baked");
  // Throws instead of returning false, so bytes that cannot be read never satisfy an EXPECT_FALSE.
  if (!data) throw std::runtime_error(data.error());
  hearth::testing::TempDir dir;
  auto engine = hearth::testing::MakeTestEngine(dir.path());
  engine::Navigation nav(*engine);
  nav.AddNavMeshData(*data);
  engine::NavMeshHit hit;
  return nav.SamplePosition(at, hit, 0.3f, -1) && std::abs(hit.position.y - at.y) < 0.3f;
}

TEST(MapExporterTest, TheNavigationBoxesReachTheNavigationBake) {
  const auto with = NavMeshBaker::Bake(SurfaceScene(kBox), "Field.scene");
  ASSERT_EQ(with.size(), 1u);
  EXPECT_TRUE(Walkable(with[0].bytes, {5, 0, 5}));    // the surface's own ground
  EXPECT_TRUE(Walkable(with[0].bytes, {25, 1, 5}));   // the box's top
  EXPECT_FALSE(Walkable(with[0].bytes, {25, 0, 5}));  // inside it: solid
  // The control: the same scene without the box has no mesh at y 1, so the hit above comes from
  // the box and not from the surface's own ground.
  const auto without = NavMeshBaker::Bake(SurfaceScene(""), "Field.scene");
  EXPECT_FALSE(Walkable(without[0].bytes, {25, 1, 5}));
  // A bad box fails the bake as it fails the export.
  std::string bad = kBox;
  // Replaces the quoted name, three characters with its quotes. The other values of 1 and 10 in
  // the box are bare numbers, so the first match is the name. "one" is not a decimal number and
  // gives no id.
  bad.replace(bad.find("\"1\""), 3, "\"one\"");
  EXPECT_THROW(NavMeshBaker::Bake(SurfaceScene(bad), "Field.scene"), BuildError);
}

// Four builds run in turn over one source tree and one output folder: no map in the tree, a map
// newer than the scene, a scene newer than the map, and a scene that cannot be exported. Each step
// relies on the files and file times left by the one before, so their order matters.
TEST(MapExporterTest, TheContentBuildShipsTheMapOfEachSceneWithAMapWhenTheTreesIsMissingOrStale) {
  hearth::testing::TempDir dir;
  KeyFile::Generate(dir.path() / "keys/content.key", false);
  // The preload list names the forest's map, which does not exist in the tree at the first build.
  // The build must therefore have the exported map among its assets when it resolves this list.
  engine::WriteFileAtomic(dir.path() / "build.json", R"({"headerName": "HEARTHLUA",
      "keyText": "k3y-text-Of-16ch", "platforms": ["and"], "appVersion": "1.0.0",
      "signingKeyFile": "keys/content.key", "updateUrl": "http://cdn.invalid/game",
      "preload": ["Scene/scene/Forest.map.json"]})");
  engine::WriteFileAtomic(dir.path() / "game/project-settings.json",
                          R"({"layers": {"9": "Terrain"}})");
  const std::string root = "Assets/Game/BuildResources/";
  const auto source = [&](const std::string& below, const std::string& text) {
    engine::WriteFileAtomic(dir.path() / "game" / root / below, text);
  };
  source("Lua/main.lua", "print('main')");
  source("Scene/scene/Forest.scene", kForest);
  source("Scene/scene/Town.scene", R"({"name": "Town", "objects": []})");
  // The configuration is read again and a new builder is made for each call, so nothing carries
  // over in memory between builds, only what is on disk.
  const auto build = [&] {
    return ContentBuilder(dir.path() / "game", BuildConfig::Load(dir.path() / "build.json"),
                          dir.path() / "out")
        .Build();
  };
  // Returns empty text for a file that was not shipped, which is how the check on Town's map below
  // shows that there is none.
  const auto shipped = [&](const std::string& name) {
    return engine::ReadFileText(dir.path() / "out" / ContentBuilder::kEditorFolder / name)
        .value_or("");
  };
  const std::string forest_map = root + "Scene/scene/Forest.map.json";
  BuildReport report = build();
  // Two scenes are built, but Town has no MapEdit object, so just the forest is exported.
  EXPECT_EQ(report.maps_exported, 1);
  EXPECT_EQ(shipped(forest_map), kForestMap);
  EXPECT_EQ(shipped(root + "Scene/scene/Town.map.json"), "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "game" / forest_map));  // the tree untouched
  // The list of preloaded files includes the map although it came from the export and not from a
  // source file.
  EXPECT_NE(shipped(root + "prefilelist.bytes").find("Scene/scene/Forest.map.json"),
            std::string::npos);
  EXPECT_NE(report.ToText().find("map configurations exported: 1"), std::string::npos);

  // One in the tree, newer than the scene, ships as it is; a changed scene exports again.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The choice between shipping and exporting goes by file time, so the pause before this write
  // keeps the two times apart on a coarse clock. The text is nothing an export would write, so the
  // shipped bytes tell which of the two was used.
  source("Scene/scene/Forest.map.json", "{\"hand\": true}\n");
  report = build();
  EXPECT_EQ(report.maps_exported, 0);
  EXPECT_EQ(shipped(forest_map), "{\"hand\": true}\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The same bytes as before: only the file's time changes, and that alone makes the map in the
  // tree stale. The export then ships in place of the hand-written text, which stays in the tree.
  source("Scene/scene/Forest.scene", kForest);
  report = build();
  EXPECT_EQ(report.maps_exported, 1);
  EXPECT_EQ(shipped(forest_map), kForestMap);

  // A scene whose map cannot be exported fails the build, naming it.
  source("Scene/scene/Forest.scene", R"({"name": "Forest", "objects": [
      {"name": "A", "components": [{"type": "MapEdit"}]},
      {"name": "B", "components": [{"type": "MapEdit"}]}]})");
  // The map in the tree is older than the scene just written, so the build has to export and meets
  // the two MapEdit objects. Had the map been newer, it would have shipped as it is.
  try {
    build();
    ADD_FAILURE() << "built";
  } catch (const BuildError& e) {
    EXPECT_NE(std::string(e.what()).find("Forest.scene: two MapEdit objects"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace hearth::tools

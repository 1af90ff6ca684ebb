// The map markers through the real host: scene-file fields reach scripts under the markers' own
// names, the nested enumerations and position records, the class-level transform of MapEdit,
// the navigation box's id from its object's name, and MapEdit.MyLoader reading configuration
// tables from the game's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/object_template.h"
#include "engine/transform.h"
#include "framework/map_edit/map_markers.h"
#include "host/script_test.h"

namespace hearth {
namespace {

// One child for each kind of marker, looked up by name in the tests, so renaming a child breaks
// its snippet. The name "17" is itself test data, as the navigation box reads its id from it.
// Config_json is JSON text inside a JSON string: its escaped quotes are undone by the parser, and
// a script sees {"map_id": 2}. Camp leaves out area_positions_one and Guard leaves out
// npc_position, which lets the tests see the default lengths.
constexpr const char* kMap = R"({"name": "Map", "components": [
    {"type": "MapEdit", "Config_json": "{\"map_id\": 2}"}],
  "children": [
    {"name": "Camp", "components": [{"type": "MapEdit_Block", "id": 1, "bname": "营地",
       "area_positions": [[0, 0, 0], [4, 0.5, 4]], "safe_zone": 1, "area_positions_two": [4, 0.5, 4]}]},
    {"name": "Grave", "components": [{"type": "MapEdit_Graveyard", "id": 2, "gname": "grave",
       "graveyard_position": [1, 2, 3, 90], "graveyard_radius": 2.5}]},
    {"name": "Wolves", "components": [{"type": "MapEdit_Monster", "id": 3, "map_id": 2,
       "mname": "wolves", "monster_position": [1, 0, 50, 180], "monster_radius": 2,
       "monster_id": [101], "monster_num": [2], "patrol_radius": 3, "respawn_time": 30}]},
    {"name": "Guard", "components": [{"type": "MapEdit_Npc", "id": 4, "nname": "guard",
       "npc_id": 7, "npc_anim": "idle"}]},
    {"name": "Chest", "components": [{"type": "MapEdit_Sobject", "id": 5, "sname": "chest",
       "sobject_id": 9, "teleport_id": 1}]},
    {"name": "Gate", "components": [{"type": "MapEdit_Teleport", "id": 6, "tname": "gate",
       "map_level": 3, "cost": [100, 5], "max_player": 10}]},
    {"name": "17", "components": [{"type": "NavmeshExport", "weight": 4, "height": 5},
       {"type": "DrawGizmoCube"}]}]})";

class MapEditLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
  // Builds an object from JSON with the engine's own factories and layers, as a scene would, and
  // publishes it to scripts as a global. The template is dropped on return, while the object stays
  // in the engine.
  engine::SceneObject& Place(const std::string& json, const std::string& global) {
    auto parsed = engine::ObjectTemplate::Parse(json, "map.template", engine_->factories(),
                                                engine_->layers());
    engine::SceneObject& object = parsed->Instantiate(*engine_);
    L().SetGlobal(global.c_str(), &object);
    return object;
  }
  // The folder MapEdit.MyLoader reads from, placed under the test's own directory. If the loader's
  // location changes, this path has to follow.
  std::filesystem::path ConfigFolder() const {
    return dir_.path() / "data/Assets/Game/BuildResources/Lua/config";
  }
  void WriteConfig(const std::string& file, const std::string& text) const {
    // The parent of the file is created, not just the config folder, because "maps/town.bytes"
    // needs its subfolder and ofstream does not make directories.
    std::filesystem::create_directories((ConfigFolder() / file).parent_path());
    // Binary mode keeps the bytes as given on any platform. The stream is a temporary, so the file
    // is flushed and closed by the end of this statement, before a script can load it.
    std::ofstream(ConfigFolder() / file, std::ios::binary) << text;
  }
};

TEST_F(MapEditLuaTest, TheScenesFieldsReachScriptsUnderTheMarkersNames) {
  Place(kMap, "map");
  // The expected texts also pin the number types, since Lua prints a float as 4.0 and an integer
  // as 7. Indices count from 1, so area_positions[2][2] is the 0.5 in the second point. The
  // lengths 3 and 4 belong to arrays the scene never mentions and so come from the markers'
  // defaults.
  const testing::Snippet snippets[] = {
      {"return map:GetComponent('MapEdit').Config_json", R"({"map_id": 2})"},
      {"local b = map.transform:Find('Camp').sceneObject:GetComponent('MapEdit_Block')\n"
       "return b.bname .. ' ' .. b.area_positions[2][2] .. ' ' .. #b.area_positions_one .. ' ' .. "
       "b.area_positions_two[1] .. ' ' .. b.safe_zone",
       "营地 0.5 3 4.0 1"},
      {"local g = map.transform:Find('Grave').sceneObject:GetComponent('MapEdit_Graveyard')\n"
       "return table.concat(g.graveyard_position, ',') .. ' ' .. g.graveyard_radius",
       "1.0,2.0,3.0,90.0 2.5"},
      {"local m = map.transform:Find('Wolves').sceneObject:GetComponent('MapEdit_Monster')\n"
       "return m.mname .. ' ' .. m.monster_position[3] .. ' ' .. m.monster_id[1] .. 'x' .. "
       "m.monster_num[1] .. ' ' .. m.respawn_time",
       "wolves 50.0 101x2 30.0"},
      {"local n = map.transform:Find('Guard').sceneObject:GetComponent('MapEdit_Npc')\n"
       "return n.nname .. ' ' .. n.npc_id .. ' ' .. n.npc_anim .. ' ' .. #n.npc_position",
       "guard 7 idle 4"},
      {"local s = map.transform:Find('Chest').sceneObject:GetComponent('MapEdit_Sobject')\n"
       "return s.sname .. ' ' .. s.sobject_id .. ' ' .. s.teleport_id",
       "chest 9 1"},
      {"local t = map.transform:Find('Gate').sceneObject:GetComponent('MapEdit_Teleport')\n"
       "return t.tname .. ' ' .. t.map_level .. ' ' .. table.concat(t.cost, '+')",
       "gate 3 100+5"},
      // Each marker keeps its own transform; MapEdit.Trans is the last map's.
      {"local m = map.transform:Find('Wolves').sceneObject:GetComponent('MapEdit_Monster')\n"
       "return tostring(m.Trans == m.transform) .. ' ' .. tostring(MapEdit.Trans == map.transform)"
       " .. ' ' .. tostring(map:GetComponent('MapEdit').Transf == map.transform)",
       "true true true"},
      // Written from scripts, read back.
      {"local m = map.transform:Find('Wolves').sceneObject:GetComponent('MapEdit_Monster')\n"
       "m.monster_num = {3, 4}; m.mname = 'bears'; return m.mname .. #m.monster_num",
       "bears2"},
  };
  // The snippets share one placed map and run in order. The one that renames the wolves has to
  // stay behind those that read them; its "bears2" is the new name followed by the length of the
  // new two-element array.
  for (const auto& s : snippets) EXPECT_EQ(Eval<std::string>(s.code), s.expected) << s.code;
}

TEST_F(MapEditLuaTest, NestedEnumerationsAndPositionRecords) {
  // The two ConfigType enumerations are separate: DrawGizmo's is checked for 1 to 5 only, while
  // MapEdit's also has Scene at -1, All at 0 and Sobject at 6. Likewise each marker has its own
  // positions record: the monster's has a fourth member a, and reading a on a block's gives nil
  // without an error. The rawget shows that a nested type is reached through its class and is not
  // a global with a dotted name.
  const testing::Snippet snippets[] = {
      {"local t = MapEdit.ConfigType\n"
       "return table.concat({t.Scene, t.All, t.Block, t.Graveyard, t.Teleport, t.Monster, "
       "t.Npc, t.Sobject}, ',')",
       "-1,0,1,2,3,4,5,6"},
      {"local t = DrawGizmo.ConfigType\n"
       "return table.concat({t.Block, t.Graveyard, t.Teleport, t.Monster, t.Npc}, ',')",
       "1,2,3,4,5"},
      {"local p = MapEdit_Monster.positions(); p.x = 1; p.a = 90\n"
       "return p.x .. ' ' .. p.y .. ' ' .. p.z .. ' ' .. p.a",
       "1.0 0.0 0.0 90.0"},
      {"local p = MapEdit_Block.positions(); p.z = 2; return p.x .. ' ' .. p.z .. ' ' .. "
       "tostring(p.a)",
       "0.0 2.0 nil"},
      {"return tostring(rawget(_G, 'MapEdit.ConfigType')) .. ' ' .. "
       "tostring(MapEdit_Teleport.positions ~= nil and MapEdit_Npc.positions ~= nil and "
       "MapEdit_Sobject.positions ~= nil and MapEdit_Graveyard.positions ~= nil) .. ' ' .. "
       "tostring(MapEdit_Monster.positions ~= MapEdit_Npc.positions)",
       "nil true true"},
  };
  for (const auto& s : snippets) EXPECT_EQ(Eval<std::string>(s.code), s.expected) << s.code;
}

TEST_F(MapEditLuaTest, TheNavigationBoxTakesItsIdFromItsNameAndFeedsItsCube) {
  // The cube beside box 17 has no values of its own in the scene, so a later 4x5 can only have
  // come from the box.
  Place(kMap, "map");
  // The counterexample: "north" cannot be read as a number, so the id given in the scene, 5, has
  // to survive.
  Place(R"({"name": "north", "components": [{"type": "NavmeshExport", "id": 5}]})", "bad");
  // The checks come after a frame, by which time the box has taken its id and handed its weight
  // and height to the cube.
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>(
                "local o = map.transform:Find('17').sceneObject\n"
                "local n, c = o:GetComponent('NavmeshExport'), o:GetComponent('DrawGizmoCube')\n"
                "return n.id .. ' ' .. c.weight .. 'x' .. c.height"),
            "17 4x5");
  EXPECT_EQ(Eval<int>("return bad:GetComponent('NavmeshExport').id"), 5);  // left alone
  // The message names the object, so whoever edits the scene can find the box that kept its old
  // id.
  EXPECT_TRUE(Logged("NavmeshExport on 'north': the object's name is not a decimal number"));
}

TEST_F(MapEditLuaTest, AFixedLengthArrayOfAnotherLengthIsRefusedNamingTheField) {
  // A try block is used because the text of the message matters, not just that something is
  // thrown.
  try {
    // Two numbers are given where the field takes four. The refusal comes from Parse, before any
    // object is instantiated.
    engine::ObjectTemplate::Parse(
        R"({"name": "M", "components": [{"type": "MapEdit_Monster", "monster_position": [1, 2]}]})",
        "bad.template", engine_->factories(), engine_->layers());
    // Reached only when Parse does not throw; without it the test would pass although the bad
    // array went through.
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("monster_position"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("4 numbers"), std::string::npos) << e.what();
  }
}

TEST_F(MapEditLuaTest, MyLoaderReadsConfigurationTablesFromTheGamesFolder) {
  // The file starts with the UTF-8 byte order mark, which the loader drops: the text it returns
  // begins at "return". The non-ASCII comment at the end must come through unchanged. The last hex
  // escape ends only because "r" is not a hex digit; a text starting with a letter from a to f
  // would be swallowed into it.
  WriteConfig("map_forest.bytes", "\xEF\xBB\xBFreturn { monsters = 2 } -- 森林");
  WriteConfig("maps/town.bytes", "return {}");
  EXPECT_EQ(Eval<std::string>("local bytes = MapEdit.MyLoader('map_forest') return bytes"),
            "return { monsters = 2 } -- 森林");
  // The shape of a custom loader: the chunk comes back runnable, with the file it came from.
  EXPECT_EQ(Eval<int>("local bytes, name = MapEdit.MyLoader('map_forest')\n"
                      "return load(bytes, '@' .. name)().monsters"),
            2);
  // The second result is the path of the file. Only its tail is compared, because the test
  // directory in front of it varies.
  EXPECT_NE(Eval<std::string>("local _, name = MapEdit.MyLoader('maps/town') return name")
                .find("Lua/config/maps/town.bytes"),
            std::string::npos);
  // A missing file raises no error: the first result is nil and the second is the name as it was
  // asked for, so a caller has to test the first.
  EXPECT_EQ(Eval<std::string>("local bytes, name = MapEdit.MyLoader('none')\n"
                              "return tostring(bytes) .. ' ' .. name"),
            "nil none");
  // Four steps up from config lead to Assets, outside the loader's folder. Such a name raises an
  // error that mentions the function, unlike a name that is merely not found.
  EXPECT_NE(ErrorOf("MapEdit.MyLoader('../../../../secret')").find("MapEdit.MyLoader"),
            std::string::npos);
}

}  // namespace
}  // namespace hearth

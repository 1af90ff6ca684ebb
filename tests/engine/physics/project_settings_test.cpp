/*
 * Tests how project settings in JSON become layer names, tags and ignored layer pairs. One test
 * hands the parsed result to a real engine through its configuration and reads it back from the
 * layers, tags and physics. The others check error texts, a folder with and without the file, and
 * the tag set alone. Bad input comes back as an error value with a message, not as an exception.
 */
#include "engine/project_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine.h"
#include "support/test_engine.h"

namespace hearth::engine {
namespace {

TEST(ProjectSettingsTest, NamesLayersDefinesTagsAndSetsTheMatrix) {
  // The pairs come before the layers in the text yet use names defined there, so they can only be
  // resolved once the layers are known.
  auto settings = ParseProjectSettings(R"({
      "ignoreLayerCollisions": [["Player", "Enemy"], ["Water", 9], [30, 30]],
      "tags": ["Boss", "Pickup"],
      "layers": {"8": "Player", "9": "Enemy"}})",
                                       "project-settings.json");
  ASSERT_TRUE(settings) << settings.error();
  testing::TempDir dir;
  EngineConfig config = testing::TestConfig(dir.path());
  config.project = *settings;
  Engine engine(config);
  EXPECT_EQ(engine.layers().NameToLayer("Enemy"), 9);
  EXPECT_EQ(engine.layers().LayerToName(8), "Player");
  EXPECT_TRUE(engine.tags().Has("Boss"));
  EXPECT_TRUE(engine.tags().Has("GameController"));  // the built-ins stay
  EXPECT_FALSE(engine.tags().Has("Enemy"));
  Physics& physics = engine.physics();
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
  // Water is not defined in the text above: it is a built-in name for layer 4.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(4, 9));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(30, 30));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(0, 9));
}

TEST(ProjectSettingsTest, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Only layers 8 to 31 can be named, but a pair may use any number from 0 to 31. A name that a
  // built-in layer already has is refused too.
  const Case cases[] = {
      {"{", "s.json: not valid JSON at offset 1"},
      {"[]", "s.json: expected an object"},
      {R"({"layer": {}})", "s.json: layer: unknown setting"},
      {R"({"layers": {"7": "Mine"}})", "s.json: layers.7: expected a layer number from 8 to 31"},
      {R"({"layers": {"8x": "Mine"}})", "layers.8x: expected a layer number from 8 to 31"},
      {R"({"layers": {"32": "Mine"}})", "layers.32: expected a layer number from 8 to 31"},
      {R"({"layers": {"8": ""}})", "layers.8: expected a layer name"},
      {R"({"layers": {"8": "UI"}})", "layers.8: the name 'UI' is already layer 5"},
      {R"({"layers": []})", "layers: expected an object"},
      {R"({"tags": ["A", 3]})", "tags[1]: expected a tag name"},
      {R"({"ignoreLayerCollisions": [["Default"]]})",
       "ignoreLayerCollisions[0]: expected a pair of layers"},
      {R"({"ignoreLayerCollisions": [["Default", "Nope"]]})",
       "ignoreLayerCollisions[0][1]: no layer is named 'Nope'"},
      {R"({"ignoreLayerCollisions": [[32, 0]]})",
       "ignoreLayerCollisions[0][0]: expected a layer name or a number from 0 to 31"},
  };
  for (const Case& c : cases) {
    auto result = ParseProjectSettings(c.json, "s.json");
    ASSERT_FALSE(result) << c.json;
    EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
  }
}

TEST(ProjectSettingsTest, AFolderWithoutTheFileHasNoSettings) {
  testing::TempDir dir;
  auto none = ReadProjectSettings(dir.path());
  ASSERT_TRUE(none);
  // The outer result tells whether reading went well, the inner optional whether there was a file.
  EXPECT_FALSE(none->has_value());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // next read.
  std::ofstream(dir.path() / kProjectSettingsFile) << R"({"tags": [1]})";
  auto bad = ReadProjectSettings(dir.path());
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find(kProjectSettingsFile), std::string::npos) << bad.error();
}

TEST(TagsTest, BuiltInsAndDefinedTags) {
  Tags tags;
  for (const char* name :
       {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"}) {
    EXPECT_TRUE(tags.Has(name)) << name;
  }
  // Define returns false for a name that exists already and for an empty one.
  EXPECT_FALSE(tags.Define("Player"));
  EXPECT_FALSE(tags.Define(""));
  EXPECT_TRUE(tags.Define("Boss"));
  EXPECT_EQ(tags.names().back(), "Boss");
}

}  // namespace
}  // namespace hearth::engine

/*
 * Exercises shader declarations from three sources: the built-in set, definitions made in code and
 * JSON text. Tests that need built-ins or project files go through an engine, while the LOD and
 * bad-definition tests create a ShaderLibrary of their own. Lookups return pointers into the
 * library, and a missing name gives null. Rejected JSON must leave the library as it was, and the
 * last test follows the same rule through an engine that reads a project's shaders.json.
 */
#include "engine/render/shader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

// Supplies an engine, whose shader library already holds the built-in shaders.
class ShaderTest : public EngineTest {};

TEST_F(ShaderTest, BuiltInShadersDeclareTheirPropertiesWithTypesAndDefaults) {
  struct Expected {
    const char* shader;
    const char* property;
    ShaderPropertyType type;
    ShaderValue value;
  };
  // The type of each literal matters. 0.0f makes a float value and 0 an int value, and two
  // ShaderValues are equal only if they hold the same alternative, so a default stored as the
  // wrong type fails even when the number matches.
  const Expected table[] = {
      {"ZM/Actor/Bumped_Diffuse", "_Color", ShaderPropertyType::Color, Color{1, 1, 1, 1}},
      {"ZM/Actor/Bumped_Diffuse", "_BurnAmount", ShaderPropertyType::Float, 0.0f},
      {"ZM/Actor/Bumped_Diffuse", "_RimPower", ShaderPropertyType::Float, 0.0f},
      {"ZM/Actor/Bumped_Diffuse", "_OccState", ShaderPropertyType::Int, 0},
      {"ZM/Actor/Bumped_Diffuse", "_MainTex", ShaderPropertyType::Texture, std::string()},
      {"ZM/Actor/UI_Bumped_Diffuse", "_OccState", ShaderPropertyType::Int, 0},
      {"ZM/Actor/UI_Bumped_Diffuse", "_BurnAmount", ShaderPropertyType::Float, 0.0f},
      {"ZM/Prop/Shake", "_Shake_Strength", ShaderPropertyType::Float, 0.0f},
      {"ZM/Prop/Shake", "_Color", ShaderPropertyType::Color, Color{1, 1, 1, 1}},
      {"Skeleton/Tinted", "_Black", ShaderPropertyType::Color, Color{0, 0, 0, 1}},
      {"Skeleton/Tinted", "_MainTex", ShaderPropertyType::Texture, std::string()},
      {"Unlit/Color", "_Color", ShaderPropertyType::Color, Color{1, 1, 1, 1}},
      {"Standard", "_MainTex", ShaderPropertyType::Texture, std::string()},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(std::string(e.shader) + " " + e.property);
    const Shader* shader = engine().shaders().Find(e.shader);
    // An ASSERT leaves the whole test, later rows included, because the pointer is dereferenced
    // right after it.
    ASSERT_NE(shader, nullptr);
    const ShaderProperty* p = shader->FindProperty(e.property);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, e.type);
    EXPECT_EQ(p->default_value, e.value);
  }
  EXPECT_FALSE(engine().shaders().Find("Skeleton/Tinted")->HasProperty("_OccState"));
  // An unknown name gives null, not the error shader. Falling back to that shader is left to the
  // caller, who can find it under its own name.
  EXPECT_EQ(engine().shaders().Find("No/Such/Shader"), nullptr);
  EXPECT_NE(engine().shaders().Find(ShaderLibrary::kErrorShaderName), nullptr);
}

// A shader's own LOD ceiling, the library-wide ceiling and the LOD that should be drawn under
// both.
struct LodCase {
  const char* name;
  int shader_max;
  int global_max;
  int expected_lod;
};

class ShaderLodTest : public ::testing::TestWithParam<LodCase> {};

// The lower of the two ceilings applies, and the highest variant not above it is drawn. If no
// variant fits, the lowest one is drawn, so there is always something to draw.
TEST_P(ShaderLodTest, DrawsTheHighestVariantUnderBothCeilings) {
  ShaderLibrary library;
  // The variants are given out of order on purpose: taking the first or last that fits, without
  // comparing LODs, would fail some of the cases.
  Shader& shader = library.Define("Test/Lods", {}, {{300, "high"}, {100, "low"}, {200, "mid"}});
  shader.set_maximumLOD(GetParam().shader_max);
  library.set_globalMaximumLOD(GetParam().global_max);
  EXPECT_EQ(shader.ActiveVariant().lod, GetParam().expected_lod);
}

constexpr int kAny = ShaderLibrary::kNoLODLimit;
// With ceilings 250 and 150 the lower is 150, which leaves only variant 100. A ceiling of 200
// still admits variant 200, so the limit is inclusive. Under 50 or 0 nothing fits, and 100 is
// drawn as the lowest.
INSTANTIATE_TEST_SUITE_P(Ceilings, ShaderLodTest,
                         ::testing::Values(LodCase{"no_limits", kAny, kAny, 300},
                                           LodCase{"shader_limit", 250, kAny, 200},
                                           LodCase{"global_limit", kAny, 150, 100},
                                           LodCase{"lower_of_both", 250, 150, 100},
                                           LodCase{"limit_on_a_variant", 200, 300, 200},
                                           LodCase{"none_fits_gives_lowest", 50, kAny, 100},
                                           LodCase{"global_none_fits", kAny, 0, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShaderTest, RedefiningKeepsTheShaderObjectSoMaterialsSeeTheNewDeclaration) {
  ShaderLibrary& library = engine().shaders();
  Shader& first = library.Define("Test/Grow", {{"_A", ShaderPropertyType::Float, 1.0f}});
  Shader& again = library.Define(
      "Test/Grow", {{"_A", ShaderPropertyType::Float, 1.0f}, {"_B", ShaderPropertyType::Int, 7}});
  // The second Define updates the existing object in place. Code that holds a pointer or reference
  // to the shader keeps a valid one and sees the added property.
  EXPECT_EQ(&first, &again);
  EXPECT_TRUE(first.HasProperty("_B"));
}

// A JSON text that must be refused, with the fragment its error must contain.
struct BadDefinitionCase {
  const char* name;
  const char* json;
  const char* expected;
};

class ShaderDefinitionErrorTest : public ::testing::TestWithParam<BadDefinitionCase> {};

TEST_P(ShaderDefinitionErrorTest, IsRejectedNamingSourceAndFieldAndDefinesNothing) {
  ShaderLibrary library;
  // The count is compared with its own starting value, so the test does not depend on what a fresh
  // library contains.
  const std::size_t before = library.names().size();
  auto result = library.DefineFromJson(GetParam().json, "game/shaders.json");
  ASSERT_FALSE(result.has_value());
  // rfind with position 0 can match only at the start, so this demands that the message begins
  // with the source name.
  EXPECT_EQ(result.error().rfind("game/shaders.json: ", 0), 0u) << result.error();
  EXPECT_NE(result.error().find(GetParam().expected), std::string::npos) << result.error();
  EXPECT_EQ(library.names().size(), before);
  // Some cases put a valid "Ok/First" ahead of the faulty entry. It must not stay behind, so a
  // definition may be added only after the whole text has been accepted.
  EXPECT_EQ(library.Find("Ok/First"), nullptr);
}

// The expected fragments spell the path to the faulty field with zero-based indices: shaders[1] is
// the second entry, the one after "Ok/First". The value 1.5 shows that an Int default is not
// rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShaderDefinitionErrorTest,
    ::testing::Values(
        BadDefinitionCase{"not_json", "{\"shaders\": [", "invalid JSON"},
        BadDefinitionCase{"no_list", "{}", "shaders: expected an array"},
        BadDefinitionCase{"no_name", "{\"shaders\": [{\"name\": \"Ok/First\"}, {}]}",
                          "shaders[1].name"},
        BadDefinitionCase{
            "unknown_type",
            "{\"shaders\": [{\"name\": \"Ok/First\"}, {\"name\": \"X\", \"properties\": "
            "{\"_C\": {\"type\": \"Colour\"}}}]}",
            "shaders[1].properties._C.type: unknown property type \"Colour\""},
        BadDefinitionCase{"default_of_wrong_kind",
                          "{\"shaders\": [{\"name\": \"X\", \"properties\": {\"_N\": {\"type\": "
                          "\"Int\", \"default\": 1.5}}}]}",
                          "shaders[0].properties._N.default: expected a 32-bit integer"},
        BadDefinitionCase{"bad_lod",
                          "{\"shaders\": [{\"name\": \"X\", \"lods\": [{\"lod\": \"hi\"}]}]}",
                          "shaders[0].lods[0].lod"},
        BadDefinitionCase{"unknown_key", "{\"shaders\": [{\"name\": \"X\", \"colour\": 1}]}",
                          "shaders[0].colour: unknown key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShaderProjectFileTest, AProjectFileAddsShadersAndABadOneIsLoggedWithBuiltInsKept) {
  hearth::testing::TempDir folder;
  {
    auto engine = MakeEngine(folder.path());
    // The file is written after the engine is made and is still picked up, so it is read no
    // earlier than the first use of the shaders. The temporary stream closes at the end of this
    // statement, which puts the text on disk before the lookup.
    std::ofstream(std::filesystem::path(engine->application().dataPath()) / "shaders.json")
        << R"({"shaders": [{"name": "Game/Glow", "maximumLOD": 200,
              "lods": [{"lod": 100}, {"lod": 400}],
              "properties": {"_Glow": {"type": "Float", "default": 2.5}}}]})";
    const Shader* glow = engine->shaders().Find("Game/Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->maximumLOD(), 200);
    // The ceiling of 200 from the file rules out variant 400 and leaves 100.
    EXPECT_EQ(glow->ActiveVariant().lod, 100);
    EXPECT_EQ(std::get<float>(glow->FindProperty("_Glow")->default_value), 2.5f);
  }
  {
    auto engine = MakeEngine(folder.path());
    LogCapture log(engine->log());
    // Opening the stream truncates the file left by the first engine. The capture is attached
    // before the shaders are first used, so it sees the error from loading.
    std::ofstream(std::filesystem::path(engine->application().dataPath()) / "shaders.json")
        << R"({"shaders": [{"name": 5}]})";
    EXPECT_EQ(engine->shaders().Find("Game/Glow"), nullptr);
    EXPECT_NE(engine->shaders().Find("Standard"), nullptr);
    const auto errors = log.Of(LogType::Error);
    // One bad file gives one error, and it names both the file and the field. The built-in shaders
    // remain usable.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("shaders.json: shaders[0].name"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace hearth::engine::test

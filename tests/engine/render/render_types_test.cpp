/*
 * Checks how JSON templates become renderers, materials, meshes and particle systems. A template
 * is parsed first and instantiated afterwards, and faults are sorted by that split: a malformed
 * field makes Parse throw with the path to it, while a shader that is unknown or does not fit the
 * given properties leads to log lines and a working object. One large template covers the good
 * path, and a table of small broken components covers the rejections.
 */
#include "engine/render/render_types.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/object_template.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

class RenderTemplateTest : public EngineTest {
 protected:
  // The file name given here is the one that error messages start with, which the rejection test
  // relies on.
  std::shared_ptr<ObjectTemplate> Parse(std::string_view json) {
    return ObjectTemplate::Parse(json, "actor.json", engine().factories(), engine().layers());
  }
};

// Mixes the accepted spellings on purpose. A shadow mode is given by name in one place and by
// number in another, a colour has three numbers or four, and a property is either a bare value,
// typed by the shader, or an object with "type" and "value". The second material has no
// properties, and several particle settings are left out, so that defaults are exercised too.
constexpr std::string_view kActor = R"({"name": "Actor", "components": [
  {"type": "MeshRenderer", "shadowCastingMode": "TwoSided", "receiveShadows": false,
   "sortingOrder": 3,
   "materials": [
     {"shader": "ZM/Actor/Bumped_Diffuse",
      "properties": {"_Color": [1, 0, 0], "_OccState": 2, "_BurnAmount": 0,
                     "_RimPower": {"type": "Float", "value": 3},
                     "_MainTex": "Assets/Textures/hero.png"}},
     {"shader": "Unlit/Color"}],
   "mesh": {"name": "tri", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2],
            "uv": [[0, 0], [1, 0], [0, 1]]}},
  {"type": "TrailRenderer", "time": 0.5, "minVertexDistance": 0.2, "emitting": false,
   "startColor": [1, 1, 0, 1]}],
 "children": [
  {"name": "Sparks", "components": [
    {"type": "ParticleSystem",
     "main": {"loop": false, "duration": 2, "startDelay": 0.5, "startLifetime": 1,
              "startColor": [0, 1, 0, 1], "maxParticles": 50},
     "emission": {"rateOverTime": 10},
     "materials": [{"shader": "Particles/Additive"}]}]},
  {"name": "Body", "components": [
    {"type": "SkinnedMeshRenderer", "shadowCastingMode": 0, "updateWhenOffscreen": true,
     "materials": [{"shader": "Skeleton/Tinted", "properties": {"_Black": [0.1, 0.2, 0.3, 1]}}]}]}
]})";

TEST_F(RenderTemplateTest, BuildsRenderersWithInlineMaterialsMeshesAndParticleModules) {
  SceneObject& actor = Parse(kActor)->Instantiate(engine());
  auto* mesh_renderer = actor.GetComponent<MeshRenderer>();
  ASSERT_NE(mesh_renderer, nullptr);
  EXPECT_EQ(mesh_renderer->shadowCastingMode(), ShadowCastingMode::TwoSided);
  EXPECT_FALSE(mesh_renderer->receiveShadows());
  EXPECT_EQ(mesh_renderer->sortingOrder(), 3);
  // Fatal, because the lines below use the first two entries without checking.
  ASSERT_EQ(mesh_renderer->sharedMaterials().size(), 2u);
  const Material& m = *mesh_renderer->sharedMaterial();
  EXPECT_EQ(m.shader()->name(), "ZM/Actor/Bumped_Diffuse");
  // The template gives three numbers; the missing alpha becomes 1.
  EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.GetInt("_OccState"), 2);
  // The JSON holds a bare 0, which could pass for an int. The shader declares the property as a
  // float, and that decides the stored type.
  EXPECT_TRUE(std::holds_alternative<float>(*m.FindValue("_BurnAmount")));
  // This one was written in the form that states its type, and reads back like the bare ones.
  EXPECT_EQ(m.GetFloat("_RimPower"), 3.0f);
  EXPECT_EQ(m.GetTexture("_MainTex"), "Assets/Textures/hero.png");
  EXPECT_EQ(mesh_renderer->sharedMaterials()[1]->shader()->name(), "Unlit/Color");
  ASSERT_NE(mesh_renderer->mesh(), nullptr);
  EXPECT_EQ(mesh_renderer->mesh()->name(), "tri");
  EXPECT_EQ(mesh_renderer->mesh()->vertexCount(), 3);
  EXPECT_EQ(mesh_renderer->mesh()->uv().size(), 3u);

  auto* trail = actor.GetComponent<TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->time(), 0.5f);
  EXPECT_EQ(trail->minVertexDistance(), 0.2f);
  EXPECT_FALSE(trail->emitting());
  EXPECT_EQ(trail->startColor(), (Color{1, 1, 0, 1}));

  SceneObject& sparks = actor.transform().Find("Sparks")->scene_object();
  auto* ps = sparks.GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->main().loop);
  EXPECT_EQ(ps->main().startDelayMultiplier, 0.5f);
  EXPECT_EQ(ps->main().startLifetimeMultiplier, 1.0f);
  EXPECT_EQ(ps->main().maxParticles, 50);
  EXPECT_EQ(ps->main().startSpeed, 5.0f);  // untouched keys keep their defaults
  EXPECT_EQ(ps->emission().rateOverTimeMultiplier, 10.0f);
  // The template names no such component. It comes along with the particle system and takes the
  // materials listed there.
  auto* particle_renderer = sparks.GetComponent<ParticleSystemRenderer>();
  ASSERT_NE(particle_renderer, nullptr);
  EXPECT_EQ(particle_renderer->sharedMaterial()->shader()->name(), "Particles/Additive");

  auto* skin = actor.transform().Find("Body")->scene_object().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  // The template gives the number 0, which stands for Off.
  EXPECT_EQ(skin->shadowCastingMode(), ShadowCastingMode::Off);
  EXPECT_TRUE(skin->updateWhenOffscreen());
  EXPECT_EQ(skin->sharedMaterial()->GetColor("_Black"), (Color{0.1f, 0.2f, 0.3f, 1}));

  // Played on waking, with the template's values in place: the counts of the non-looping case.
  for (int i = 0; i < 75; ++i) engine().RunFrame();
  // Frame 75 is 1.5 s. Births every 0.1 s from 0.6 s to 1.5 s make 10, and the first particle does
  // not die until 1.6 s.
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_EQ(ps->particles()[0].startColor, (Color{0, 1, 0, 1}));
}

// A template that asks for the wrong shader or property still has to load. The unknown shader is
// replaced by the library's error shader, and a property that does not fit is left out, so the
// material keeps its default.
TEST_F(RenderTemplateTest, UnknownShaderFallsBackWithALogLineAndUndeclaredPropertiesAreSkipped) {
  SceneObject& thing = Parse(R"({"name": "Thing", "components": [{"type": "MeshRenderer",
      "materials": [{"shader": "Game/Missing", "properties": {"_Color": [1, 0, 0, 1]}},
                    {"shader": "Unlit/Color", "properties": {"_Nope": 1,
                     "_Color": {"type": "Float", "value": 1}}}]}]})")
                           ->Instantiate(engine());
  auto* r = thing.GetComponent<MeshRenderer>();
  ASSERT_EQ(r->sharedMaterials().size(), 2u);
  EXPECT_EQ(r->sharedMaterials()[0]->shader()->name(), ShaderLibrary::kErrorShaderName);
  // The Float given for _Color was skipped, so this is the shader's default white.
  EXPECT_EQ(r->sharedMaterials()[1]->GetColor("_Color"), (Color{1, 1, 1, 1}));
  const auto errors = log_.Of(LogType::Error);
  // Exactly one error, for the shader; the properties that do not fit are warnings.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("unknown shader \"Game/Missing\""), std::string::npos) << errors[0];
  const auto warnings = log_.Of(LogType::Warning);
  // One warning for the undeclared name and one for the wrong type, in the order the properties
  // are written above. The _Color given to the unknown shader adds none.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("_Nope"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("is a Color, not a Float"), std::string::npos) << warnings[1];
}

struct BadRenderCase {
  const char* name;
  const char* component;  // the component object, placed in a template
  // A part of the message, not the whole, so a case may leave out the front of the path.
  const char* expected;
};

class BadRenderTemplateTest : public RenderTemplateTest,
                              public ::testing::WithParamInterface<BadRenderCase> {};

// Wraps the component in a minimal template and expects Parse alone to refuse it, with no call to
// Instantiate.
TEST_P(BadRenderTemplateTest, IsRejectedNamingTheField) {
  const std::string json =
      std::string(R"({"name": "Bad", "components": [)") + GetParam().component + "]}";
  try {
    Parse(json);
    // FAIL returns from the test at once, so the scene check at the end is reached only after a
    // TemplateError.
    FAIL() << "accepted";
  } catch (const TemplateError& e) {
    const std::string message = e.what();
    // A search from position 0 that returns 0 means the message begins with the file name.
    EXPECT_EQ(message.rfind("actor.json: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
  // Refusal comes before anything is built, so the scene has gained no object.
  EXPECT_EQ(engine().active_scene().rootCount(), 0);
}

// The path runs from the component through its field to the place inside the value, as in
// components[0].materials: [0].shader. Misspelt keys are refused, so a typo cannot silently leave
// a default in place. A property type that does not exist, such as "Double", is refused as well,
// while an existing type that disagrees with the shader gets a warning in the test above. In the
// mesh_index case the one vertex allows index 0 alone, so the 1 at position 2 of the triangle list
// is out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRenderTemplateTest,
    ::testing::Values(
        BadRenderCase{"property_of_unknown_type",
                      R"({"type": "MeshRenderer", "materials": [{"shader": "Standard",
                          "properties": {"_Color": true}}]})",
                      "components[0].materials: [0].properties._Color: unknown property type"},
        BadRenderCase{"typed_property_of_unknown_type",
                      R"({"type": "MeshRenderer", "materials": [{"shader": "Standard",
                          "properties": {"_Glossiness": {"type": "Double", "value": 1}}}]})",
                      "[0].properties._Glossiness.type: unknown property type \"Double\""},
        BadRenderCase{"typed_property_of_wrong_value",
                      R"({"type": "MeshRenderer", "materials": [{"shader": "Standard",
                          "properties": {"_Cutoff": {"type": "Float", "value": "x"}}}]})",
                      "[0].properties._Cutoff.value: expected a number"},
        BadRenderCase{"material_without_shader",
                      R"({"type": "MeshRenderer", "materials": [{"properties": {}}]})",
                      "components[0].materials: [0].shader: missing"},
        BadRenderCase{"material_not_an_object", R"({"type": "TrailRenderer", "materials": [1]})",
                      "components[0].materials: [0]: expected an object"},
        BadRenderCase{"material_unknown_key",
                      R"({"type": "SkinnedMeshRenderer", "materials": [{"shader": "Standard",
                          "colour": 1}]})",
                      "[0].colour: unknown key"},
        BadRenderCase{"shadow_mode",
                      R"({"type": "MeshRenderer", "shadowCastingMode": "Sometimes"})",
                      "components[0].shadowCastingMode: expected 0..3"},
        BadRenderCase{"mesh_index", R"({"type": "MeshRenderer", "mesh": {"vertices": [[0, 0, 0]],
                          "triangles": [0, 0, 1]}})",
                      "components[0].mesh: mesh : triangle index 2 is 1"},
        BadRenderCase{"mesh_vertex", R"({"type": "MeshRenderer", "mesh": {"vertices": [[0, 0]]}})",
                      "components[0].mesh: vertices: expected an array of 3 numbers"},
        BadRenderCase{"main_value", R"({"type": "ParticleSystem", "main": {"duration": "long"}})",
                      "components[0].main: duration: expected a number"},
        BadRenderCase{"main_key", R"({"type": "ParticleSystem", "main": {"speed": 1}})",
                      "components[0].main: speed: unknown field"},
        BadRenderCase{"emission_value", R"({"type": "ParticleSystem", "emission": {"enabled": 1}})",
                      "components[0].emission: enabled: expected a boolean"},
        BadRenderCase{"trail_time", R"({"type": "TrailRenderer", "time": "1s"})",
                      "components[0].time: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hearth::engine::test

/*
 * Checks materials, shaders, renderer settings and particle systems driven from scripts, partly by
 * reading the same engine objects back in C++. The fixture leaves a renderer and its shared
 * material in Lua globals, and the tests build on these from one chunk to the next. The tables are
 * sequences, not independent cases: some snippets change state that a later one reads.
 */
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

class LuaPlatformRenderTest : public PlatformTest {
 protected:
  LuaPlatformRenderTest() {
    // The names are globals on purpose, since a local would end with this chunk and the tests
    // could not reach it. The 0.25 is the baseline that shows whether a property block or a
    // material instance has leaked into the shared material.
    Exec(R"(
      hero = SceneObject('Hero')
      r = hero:AddComponent('MeshRenderer')
      mat = Material(Shader.Find('ZM/Actor/Bumped_Diffuse'))
      mat:SetFloat('_BurnAmount', 0.25)
      r.sharedMaterial = mat
    )");
  }
};

TEST_F(LuaPlatformRenderTest, PropertyBlockDrawsOverTheMaterialWithoutChangingIt) {
  // Three different values tell the sources apart: 0.25 belongs to the material, 0.5 to the block
  // when it was handed over, and 0.75 to the block afterwards. Reading 0.5 from the renderer
  // therefore proves the copy.
  Exec(R"(
    block = MaterialPropertyBlock()
    block:SetFloat('_BurnAmount', 0.5)
    block:SetColor('_Color', Color(1, 0, 0, 1))
    r:SetPropertyBlock(block)
    block:SetFloat('_BurnAmount', 0.75)  -- the renderer keeps its own copy
  )");
  // The last case has to stay last, because it replaces the block that the earlier ones copy out.
  // The white _Color is the material's own value, as the script sets red on the block alone.
  static constexpr Case kCases[] = {
      {"has a block", "return r:HasPropertyBlock()", "true"},
      {"copied out",
       "local b = MaterialPropertyBlock() r:GetPropertyBlock(b) return b:GetFloat('_BurnAmount')",
       "0.5"},
      {"colour copied out",
       "local b = MaterialPropertyBlock() r:GetPropertyBlock(b) return b:GetColor('_Color')",
       "RGBA(1.000, 0.000, 0.000, 1.000)"},
      {"material keeps its value", "return mat:GetFloat('_BurnAmount')", "0.25"},
      {"material keeps its colour", "return r.sharedMaterial:GetColor('_Color')",
       "RGBA(1.000, 1.000, 1.000, 1.000)"},
      {"the shared material is the script's", "return rawequal(r.sharedMaterial, mat)", "true"},
      {"an empty block removes it",
       "r:SetPropertyBlock(MaterialPropertyBlock()) return r:HasPropertyBlock()", "false"},
  };
  ExpectCases(kCases);
  // Reads the material again from the engine side, after the block has been set and removed. Exact
  // comparison works because 0.25 has an exact float form.
  auto* renderer = engine().Find("Hero")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial()->GetFloat("_BurnAmount"), 0.25f);
}

TEST_F(LuaPlatformRenderTest, ShadersMaterialsAndRendererSettings) {
  // A global limit of 250 selects the variant with LOD 200. The next case lifts the global limit
  // to 1000 so that the shader's own limit of 100 decides; that lies below every variant, and 200
  // is still the answer instead of no variant at all. Writing to r.material touches the renderer's
  // instance, which is why mat still reads 0.25.
  static constexpr Case kCases[] = {
      {"unknown shader", "return Shader.Find('No/Such')", "nil"},
      {"declared", "return Shader.Find('Skeleton/Tinted'):HasProperty('_Black')", "true"},
      {"shader name", "return mat.shader.name", "ZM/Actor/Bumped_Diffuse"},
      {"own instance", "return r.material.name", "ZM/Actor/Bumped_Diffuse (Instance)"},
      {"instance made once", "return rawequal(r.material, r.material)", "true"},
      {"instance leaves the shared one",
       "r.material:SetFloat('_BurnAmount', 1) return mat:GetFloat('_BurnAmount')", "0.25"},
      {"undeclared is ignored",
       "local m = Material(Shader.Find('Unlit/Color')) m:SetFloat('_BurnAmount', 3) "
       "return tostring(m:HasProperty('_BurnAmount')) .. ' ' .. m:GetFloat('_BurnAmount')",
       "false 0.0"},
      {"int property", "mat:SetInt('_OccState', 2) return mat:GetInt('_OccState')", "2"},
      {"copy",
       "local c = Material(mat) c:SetFloat('_RimPower', 2) return mat:GetFloat('_RimPower')",
       "0.0"},
      {"texture", "mat.mainTexture = 'Assets/T/a.png' return mat:GetTexture('_MainTex')",
       "Assets/T/a.png"},
      {"global LOD", "Shader.globalMaximumLOD = 250 return mat.shader.activeLOD", "200"},
      {"shader LOD below every variant",
       "Shader.globalMaximumLOD = 1000 mat.shader.maximumLOD = 100 return mat.shader.activeLOD",
       "200"},
      {"shadow mode",
       "r.shadowCastingMode = ShadowCastingMode.ShadowsOnly return r.shadowCastingMode", "3"},
      {"enabled", "r.enabled = false return r.isVisible", "false"},
      {"mesh",
       "local m = Mesh() m.vertices = {Vector3(0,0,0), Vector3(2,0,0)} r.mesh = m "
       "return r.mesh.bounds.size",
       "(2.00, 0.00, 0.00)"},
  };
  ExpectCases(kCases);
  // Shader.Find gives nil for an unknown name without raising, so a misspelt shader first shows up
  // as the error from Material(nil).
  static constexpr Case kErrors[] = {
      {"material without shader", "Material(nil)", "a shader is needed"},
      {"bad shadow mode", "r.shadowCastingMode = 7", "shadowCastingMode: 7 is not 0..3"},
  };
  ExpectErrors(kErrors);
}

TEST_F(LuaPlatformRenderTest, ParticleModulesAreWrittenInPlace) {
  // Each line fetches ps.main or ps.emission afresh and writes one field. The settings add up only
  // if those values refer to the component's own modules; writes to a detached copy would be lost.
  Exec(R"(
    ps = SceneObject('Sparks'):AddComponent('ParticleSystem')
    ps.main.loop = false
    ps.main.duration = 2
    ps.main.startDelay = 0.5
    ps.main.startLifetimeMultiplier = 1
    ps.main.startColor = Color(1, 0, 0, 1)
    ps.emission.rateOverTime = 10
  )");
  // Reads the fields natively, so a binding that merely remembered its own writes would not pass.
  // The script's startDelay lands in startDelayMultiplier.
  auto* ps = engine().Find("Sparks")->GetComponent<engine::ParticleSystem>();
  EXPECT_FALSE(ps->main().loop);
  EXPECT_EQ(ps->main().startDelayMultiplier, 0.5f);
  EXPECT_EQ(ps->main().startColor, (engine::Color{1, 0, 0, 1}));
  RunFrames(15);  // 1.5 s: particles born in the last second are alive
  // The count follows from the settings: emission starts after the 0.5 s delay and has run for 1.0
  // s, and 10 a second gives 10 particles. The order matters further down, since emission is
  // switched off, the system is cleared, and the last case must enable emission again before
  // Simulate(1.5) can reach 10 and leave the system paused.
  static constexpr Case kCases[] = {
      {"count", "return ps.particleCount", "10"},
      {"playing", "return ps.isPlaying", "true"},
      {"delay by either name", "return ps.main.startDelayMultiplier", "0.5"},
      {"colour", "return ps.main.startColor", "RGBA(1.000, 0.000, 0.000, 1.000)"},
      {"emission off", "ps.emission.enabled = false return ps.emission.enabled", "false"},
      {"stop and clear",
       "ps:Stop(true, ParticleSystemStopBehavior.StopEmittingAndClear) "
       "return ps.particleCount .. ' ' .. tostring(ps.isStopped)",
       "0 true"},
      {"simulate",
       "ps.emission.enabled = true ps:Simulate(1.5) "
       "return ps.particleCount .. ' ' .. tostring(ps.isPaused)",
       "10 true"},
  };
  ExpectCases(kCases);
  // Keeps the module value in a global beyond the life of its component. Using it afterwards has
  // to raise a Lua error instead of reading through to a component that is gone.
  Exec("main = ps.main");
  engine().Destroy(*ps, true);
  EXPECT_THAT(ErrorOf("return main.duration"), ::testing::HasSubstr("destroyed"));
}

}  // namespace
}  // namespace hearth::lua::platform::testing

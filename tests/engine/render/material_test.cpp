/*
 * Tests how a material and its shader together hold property values, and how a renderer hands
 * materials out. The shader decides which properties exist and in what type, the material holds
 * the values, and a property block carries a renderer's overrides apart from both. The renderer
 * tests turn on pointer identity: sharedMaterial() gives back what was set, while material() swaps
 * in a private copy on first use. That swap changes the renderer's state, so the order of calls in
 * those tests matters.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"

namespace hearth::engine::test {
namespace {

class MaterialTest : public EngineTest {
 protected:
  // Dereferences the lookup, so the engine's library must already hold this shader. Repeated calls
  // give the same address, which lets the tests compare shaders by pointer.
  Shader& Bumped() { return *engine().shaders().Find("ZM/Actor/Bumped_Diffuse"); }
  std::shared_ptr<Material> MakeBumped() { return std::make_shared<Material>(&Bumped()); }
};

TEST_F(MaterialTest, ReadsDefaultsUntilSetAndKeepsEachValueInItsDeclaredType) {
  Material m(&Bumped());
  EXPECT_EQ(m.shader(), &Bumped());
  // Nothing is set yet, so this is the default the shader declares: white, not the zero a missing
  // property would give.
  EXPECT_EQ(m.GetColor("_Color"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(m.GetFloat("_BurnAmount"), 0.0f);
  EXPECT_EQ(m.GetInt("_OccState"), 0);

  m.SetColor("_Color", {1, 0, 0, 0.5f});
  m.SetFloat("_BurnAmount", 0.25f);
  m.SetInt("_OccState", 2);
  m.SetTexture("_MainTex", "Assets/Textures/hero.png");
  EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
  // A colour can also be read as a vector, with r, g, b and a landing in x, y, z and w.
  EXPECT_EQ(m.GetVector("_Color"), Vector4(1, 0, 0, 0.5f));
  EXPECT_EQ(m.GetFloat("_BurnAmount"), 0.25f);
  EXPECT_EQ(m.GetInt("_OccState"), 2);
  EXPECT_EQ(m.mainTexture(), "Assets/Textures/hero.png");

  // Numbers cross between float and int (rounded); a colour never lands on a number.
  m.SetFloat("_OccState", 2.6f);
  // The declared type wins over the setter used: 2.6 is rounded to 3 and stored as an int, where
  // cutting off the fraction would give 2.
  EXPECT_EQ(m.GetInt("_OccState"), 3);
  EXPECT_TRUE(std::holds_alternative<int>(*m.FindValue("_OccState")));
  m.SetColor("_BurnAmount", {1, 1, 1, 1});
  EXPECT_EQ(m.GetFloat("_BurnAmount"), 0.25f);
}

TEST_F(MaterialTest, APropertyTheShaderLacksIsNotThereSetIsIgnoredAndGetGivesZero) {
  Material m(engine().shaders().Find("Unlit/Color"));
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_BurnAmount"));
  m.SetFloat("_BurnAmount", 5);
  m.SetInt("_OccState", 1);
  EXPECT_FALSE(m.HasProperty("_BurnAmount"));
  EXPECT_EQ(m.GetFloat("_BurnAmount"), 0.0f);
  EXPECT_EQ(m.GetInt("_OccState"), 0);
  // GetFloat gives 0 both for a missing property and for a stored zero; the null from FindValue
  // tells the two apart.
  EXPECT_EQ(m.FindValue("_BurnAmount"), nullptr);

  // What was ignored does not surface when the material moves to a shader that declares it.
  m.set_shader(&Bumped());
  // The 5 set under the other shader would show here if it had been kept.
  EXPECT_EQ(m.GetFloat("_BurnAmount"), 0.0f);
}

TEST_F(MaterialTest, ChangingShaderKeepsSharedValuesAndCopiesAreIndependent) {
  Material m(&Bumped());
  m.SetColor("_Color", {0, 1, 0, 1});
  m.SetFloat("_RimPower", 4);
  m.set_shader(engine().shaders().Find("Unlit/Color"));
  EXPECT_EQ(m.GetColor("_Color"), (Color{0, 1, 0, 1}));
  // The value is hidden, not erased: the 4 is readable again once the first shader is back. A
  // value set while the shader does not declare it is dropped instead.
  EXPECT_FALSE(m.HasProperty("_RimPower"));
  m.set_shader(&Bumped());
  EXPECT_EQ(m.GetFloat("_RimPower"), 4.0f);

  Material copy(m);
  copy.SetColor("_Color", {0, 0, 1, 1});
  EXPECT_EQ(m.GetColor("_Color"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(copy.GetFloat("_RimPower"), 4.0f);

  // The two materials have different shaders, so the values are matched by property name.
  Material other(engine().shaders().Find("ZM/Actor/UI_Bumped_Diffuse"));
  other.CopyPropertiesFromMaterial(m);
  EXPECT_EQ(other.GetFloat("_RimPower"), 4.0f);
  EXPECT_EQ(other.GetColor("_Color"), (Color{0, 1, 0, 1}));
}

TEST_F(MaterialTest, PropertyBlockHoldsValuesByKind) {
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.isEmpty());
  block.SetFloat("_BurnAmount", 0.5f);
  block.SetColor("_Color", {1, 0, 0, 1});
  block.SetInt("_OccState", 1);
  block.SetVector("_Offset", {1, 2, 3, 4});
  EXPECT_FALSE(block.isEmpty());
  EXPECT_TRUE(block.HasFloat("_BurnAmount"));
  // A block has no shader to declare types, so the setter used fixes the kind and a float is not
  // found as an int.
  EXPECT_FALSE(block.HasInt("_BurnAmount"));
  EXPECT_TRUE(block.HasColor("_Color"));
  EXPECT_TRUE(block.HasInt("_OccState"));
  EXPECT_TRUE(block.HasVector("_Offset"));
  EXPECT_EQ(block.GetFloat("_BurnAmount"), 0.5f);
  EXPECT_EQ(block.GetColor("_Color"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(block.GetInt("_OccState"), 1);
  EXPECT_EQ(block.GetVector("_Offset"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(block.GetFloat("_Missing"), 0.0f);
  block.Clear();
  EXPECT_TRUE(block.isEmpty());
  EXPECT_FALSE(block.HasFloat("_BurnAmount"));
}

TEST_F(MaterialTest, PropertyBlocksNeverTouchTheMaterialAndGetCopiesOut) {
  auto shared = MakeBumped();
  shared->SetFloat("_BurnAmount", 0.1f);
  auto& renderer = engine().CreateObject("Hero").AddComponent<MeshRenderer>();
  renderer.set_sharedMaterial(shared);
  // Copied by value, so a write that reached the shared material would show up as a difference
  // below.
  const Material before = *shared;

  MaterialPropertyBlock block;
  EXPECT_FALSE(renderer.HasPropertyBlock());
  block.SetFloat("_BurnAmount", 0.9f);
  block.SetColor("_Color", {1, 0, 0, 1});
  renderer.SetPropertyBlock(block);
  EXPECT_TRUE(renderer.HasPropertyBlock());

  // The material, shared or through the renderer, keeps its own values.
  for (const Material* m : {shared.get(), renderer.sharedMaterial().get()}) {
    EXPECT_EQ(m->GetFloat("_BurnAmount"), 0.1f);
    EXPECT_EQ(m->GetColor("_Color"), before.GetColor("_Color"));
  }
  EXPECT_EQ(renderer.sharedMaterial(), shared);

  // The block kept is a copy both ways.
  block.SetFloat("_BurnAmount", 0.3f);
  MaterialPropertyBlock out;
  // Put in beforehand to show that GetPropertyBlock replaces what the target holds instead of
  // merging into it.
  out.SetInt("_Stale", 1);
  renderer.GetPropertyBlock(out);
  EXPECT_EQ(out.GetFloat("_BurnAmount"), 0.9f);
  EXPECT_FALSE(out.HasInt("_Stale"));
  out.SetFloat("_BurnAmount", 0.0f);
  EXPECT_EQ(renderer.property_block().GetFloat("_BurnAmount"), 0.9f);

  // Setting an empty block is how an override is taken off again.
  renderer.SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(renderer.HasPropertyBlock());
  renderer.GetPropertyBlock(out);
  EXPECT_TRUE(out.isEmpty());
}

TEST_F(MaterialTest, RendererMaterialIsItsOwnCopyMadeOnce) {
  auto shared = MakeBumped();
  shared->set_name("Hero");
  auto& a = engine().CreateObject("A").AddComponent<MeshRenderer>();
  auto& b = engine().CreateObject("B").AddComponent<SkinnedMeshRenderer>();
  a.set_sharedMaterial(shared);
  b.set_sharedMaterial(shared);

  std::shared_ptr<Material> own = a.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  // The same pointer comes back; a fresh copy on this call would lose changes made through the
  // first one.
  EXPECT_EQ(a.material(), own);
  EXPECT_EQ(a.sharedMaterial(), own);  // from now on the renderer draws its own
  EXPECT_EQ(own->name(), "Hero (Instance)");
  own->SetColor("_Color", {0, 0, 0, 1});
  EXPECT_EQ(shared->GetColor("_Color"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(b.sharedMaterial(), shared);

  // A new shared material is copied again on the next use.
  auto next = MakeBumped();
  a.set_sharedMaterial(next);
  EXPECT_EQ(a.sharedMaterial(), next);
  // set_sharedMaterial drops the earlier private copy, so material() has to make a new one.
  EXPECT_NE(a.material(), next);

  // Every slot gets its own copy through materials().
  b.set_sharedMaterials({shared, next});
  auto mine = b.materials();
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_NE(mine[0], shared);
  EXPECT_NE(mine[1], next);
  // The vectors compare pointers, so equality means the second call made no further copies.
  EXPECT_EQ(b.materials(), mine);
  // Assigned as its own, a material is drawn as given, not copied again.
  b.set_materials({shared});
  EXPECT_EQ(b.materials().front(), shared);
  EXPECT_EQ(b.material(), shared);

  auto& empty = engine().CreateObject("C").AddComponent<MeshRenderer>();
  // An empty renderer has nothing to copy, so material() gives null.
  EXPECT_EQ(empty.material(), nullptr);
  EXPECT_EQ(empty.sharedMaterial(), nullptr);
}

TEST_F(MaterialTest, RendererShadowModeAndEnabled) {
  auto& r = engine().CreateObject("A").AddComponent<MeshRenderer>();
  EXPECT_EQ(r.shadowCastingMode(), ShadowCastingMode::On);
  r.set_shadowCastingMode(ShadowCastingMode::ShadowsOnly);
  EXPECT_EQ(r.shadowCastingMode(), ShadowCastingMode::ShadowsOnly);
  EXPECT_TRUE(r.isVisible());
  r.set_enabled(false);
  EXPECT_FALSE(r.isVisible());
}

}  // namespace
}  // namespace hearth::engine::test

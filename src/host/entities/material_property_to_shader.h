#pragma once
// One captured renderer of an entity and the values the entity's effects gave its material
// properties. Writes go into a property block of its own that is applied to the renderer, so the
// material asset stays untouched; the renderer's own material instance only answers which
// properties exist. Holds the renderer by handle: a destroyed renderer makes every write a no-op.
#include <memory>
#include <string_view>

#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "engine/types.h"

namespace hearth {

class MaterialPropertyToShader {
 public:
  explicit MaterialPropertyToShader(engine::Renderer* render);

  bool CheckRender() const { return !render.IsNull(); }
  bool HasProperty(std::string_view name) const { return mat && mat->HasProperty(name); }
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetColor(std::string_view name, engine::Color value);
  void SetColor(std::string_view name, float r, float g, float b, float a = 1) {
    SetColor(name, engine::Color{r, g, b, a});
  }
  void SetShadowMode(int mode);
  void SetLODLevel(int level);
  // Forgets the values set; the renderer keeps what it was last given.
  void Clear() { mpb.Clear(); }

  engine::Handle<engine::Renderer> render;
  std::shared_ptr<engine::Material> mat;
  engine::MaterialPropertyBlock mpb;

 private:
  void Apply();
};

}  // namespace hearth

/*
 * Writes shader values for one renderer: each setter checks that the material has the property,
 * stores the value in the block and applies the whole block.
 */
#include "host/entities/material_property_to_shader.h"

#include "engine/render/shader.h"

namespace hearth {

MaterialPropertyToShader::MaterialPropertyToShader(engine::Renderer* render) : render(render) {
  if (render == nullptr) return;
  mat = render->material();
  // Starts from the block the renderer already has, so values set before the capture are handed
  // back with the new ones at the next Apply.
  render->GetPropertyBlock(mpb);
}

void MaterialPropertyToShader::Apply() {
  // A renderer destroyed after the capture keeps nothing to apply to.
  if (engine::Renderer* renderer = render.Get()) renderer->SetPropertyBlock(mpb);
}

void MaterialPropertyToShader::SetFloat(std::string_view name, float value) {
  if (!HasProperty(name)) return;
  mpb.SetFloat(name, value);
  Apply();
}

void MaterialPropertyToShader::SetInt(std::string_view name, int value) {
  if (!HasProperty(name)) return;
  mpb.SetInt(name, value);
  Apply();
}

void MaterialPropertyToShader::SetColor(std::string_view name, engine::Color value) {
  if (!HasProperty(name)) return;
  mpb.SetColor(name, value);
  Apply();
}

void MaterialPropertyToShader::SetShadowMode(int mode) {
  if (engine::Renderer* renderer = render.Get()) {
    renderer->set_shadowCastingMode(static_cast<engine::ShadowCastingMode>(mode));
  }
}

// Goes to the material's shader directly and not through the block, so Apply plays no part and
// Clear does not forget it.
void MaterialPropertyToShader::SetLODLevel(int level) {
  if (mat && mat->shader() != nullptr) mat->shader()->set_maximumLOD(level);
}

}  // namespace hearth

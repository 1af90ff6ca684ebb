#include "host/gameplay/post_effect.h"

#include "engine/engine.h"
#include "engine/render/graphics.h"

namespace hearth {

const std::shared_ptr<engine::Material>& PostEffectBase::_Material() {
  // The renderer has a program for every shader of the library; one it lacks would draw with
  // the fallback, which a colour effect must not do, so an absent shader means no material.
  if (_material == nullptr && shader != nullptr) {
    _material = std::make_shared<engine::Material>(shader);
    _material->set_name(shader->name() + " (effect)");
  }
  return _material;
}

void ColorAdjustEffect::OnRenderImage(engine::RenderTexture* source,
                                      engine::RenderTexture* destination) {
  engine::Graphics* graphics = engine().graphics();
  if (graphics == nullptr) return;
  if (const auto& material = _Material(); material != nullptr) {
    material->SetFloat("_Brightness", brightness);
    material->SetFloat("_Saturation", saturation);
    material->SetFloat("_Contrast", contrast);
    graphics->Blit(source, destination, material.get());
  } else {
    graphics->Blit(source, destination);
  }
}

}  // namespace hearth

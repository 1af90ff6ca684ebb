#pragma once
// Image effects on a camera: PostEffectBase makes its material from its shader on first use (none
// when the shader is missing), and ColorAdjustEffect draws the camera's picture through it with
// its brightness, saturation and contrast; without a material the picture passes unchanged.
#include <memory>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace hearth {

class PostEffectBase : public engine::Behaviour {
 public:
  explicit PostEffectBase(engine::SceneObject& owner) : Behaviour(owner) {}

  engine::Shader* shader = nullptr;
  std::shared_ptr<engine::Material> _material;
  // The effect's material, made from `shader` when there is none yet; null without a shader.
  const std::shared_ptr<engine::Material>& _Material();
};

class ColorAdjustEffect final : public PostEffectBase {
 public:
  // The shader the effect's template uses unless it names another.
  static constexpr const char* kShaderName = "Hidden/ColorAdjustEffect";

  explicit ColorAdjustEffect(engine::SceneObject& owner) : PostEffectBase(owner) {}

  float brightness = 1;
  float saturation = 1;
  float contrast = 1;

  bool HasRenderImage() const override { return true; }
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
};

}  // namespace hearth

#include "render/resource_textures.h"

#include "engine/engine.h"
#include "framework/resource/resource_component.h"

namespace hearth::render {

GpuRenderer::TextureSource ResourceTextureSource(engine::Engine& engine) {
  return [&engine](const std::string& name) -> std::shared_ptr<const framework::Texture> {
    auto components = engine.FindObjectsOfType<framework::ResourceComponent>();
    if (components.empty()) return nullptr;
    auto asset = components.front()->LoadAssetNow(name);
    if (!asset || *asset == nullptr || (*asset)->texture() == nullptr) return nullptr;
    // Shares the asset's ownership, so the reference goes back when the renderer forgets it.
    return std::shared_ptr<const framework::Texture>(*asset, (*asset)->texture());
  };
}

}  // namespace hearth::render

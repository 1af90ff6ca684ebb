#pragma once
// Material textures from the framework's resource manager: an asset name becomes the decoded
// PNG of that asset (the texture holds the asset's reference while the renderer caches it).
#include "render/gpu_renderer.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::render {

// Looks the engine's ResourceComponent up at each call (none: no texture).
GpuRenderer::TextureSource ResourceTextureSource(engine::Engine& engine);

}  // namespace hearth::render

#pragma once
// The engine's side of a GPU renderer: the frame loop runs Render() after LateUpdate and before
// the routines waiting for the end of the frame (so they see the frame drawn), and behaviours call
// the immediate operations while a camera renders (OnPostRender, OnRenderImage). An engine without
// a renderer has none (engine.graphics() is null); everything else works the same then.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"

namespace hearth::engine {

class Material;
class Mesh;
class RenderTexture;

// One frame's cost, as the renderer counts it.
struct FrameStats {
  int draw_calls = 0;
  std::int64_t triangles = 0;
  int texture_uploads = 0;
};

// A rendered frame's pixels: RGBA, rows top to bottom.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class Graphics {
 public:
  virtual ~Graphics() = default;

  // The frame loop's render phase: every camera, the UI, the debug overlay.
  virtual void Render() = 0;

  // Draws `mesh` now into the current target (the camera being rendered, or the screen) with
  // `material`'s pass and the object-to-world `matrix`.
  virtual void DrawMeshNow(const Mesh& mesh, const Material& material, int pass,
                           const Matrix4x4& matrix) = 0;
  // Draws `source` over the whole of `destination` through `material` (the source becomes its
  // "_MainTex"); a null material copies. A null source or destination is the screen.
  virtual void Blit(const RenderTexture* source, RenderTexture* destination,
                    const Material* material = nullptr, int pass = 0) = 0;
  // The last rendered frame (empty before the first).
  virtual ScreenPixels ReadScreenPixels() = 0;
  // The GL renderer's own name ("llvmpipe ...").
  virtual std::string deviceName() const = 0;
  // The last complete frame's statistics.
  virtual FrameStats lastFrameStats() const = 0;
};

}  // namespace hearth::engine

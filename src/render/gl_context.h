#pragma once
// Where GL draws: an offscreen context (EGL's surfaceless platform, no display needed) or an SDL
// window's context. The renderer draws every frame into its own framebuffer object either way, so
// both show the same pixels; a window then copies that frame onto its back buffer and swaps.
#include <memory>
#include <string>

#include "engine/result.h"

struct SDL_Window;

namespace hearth::render {

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual void MakeCurrent() = 0;
  // Shows the frame in `framebuffer` (width x height): a window blits it and swaps; headless does
  // nothing.
  virtual void Present(unsigned framebuffer, int width, int height) = 0;
  // The window, or null when headless.
  virtual SDL_Window* window() { return nullptr; }
};

// GL 3.3 core or newer without any display (Mesa's llvmpipe on a server).
Result<std::unique_ptr<GlContext>> CreateHeadlessContext();
// A shown SDL window of width x height pixels with a GL 3.3 core context.
Result<std::unique_ptr<GlContext>> CreateWindowContext(const std::string& title, int width,
                                                       int height);

}  // namespace hearth::render

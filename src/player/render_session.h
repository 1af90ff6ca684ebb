#pragma once
// The player's renderer: headless by default (an offscreen GL context), in an SDL window with
// --window (its events become the engine's input: the left mouse button is touch 0, keys are
// keys, Escape is the back key, closing the window quits), none with --no-render. It writes the
// screenshots the options ask for, at the game's time (the deterministic clock's).
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"

namespace hearth::engine {
class Engine;
}
namespace hearth::render {
class GpuRenderer;
}

namespace hearth::player {

struct PlayerOptions;

// "SECONDS:FILE" (SECONDS may be "end": the last frame), parsed.
struct ScreenshotRequest {
  double seconds = 0;
  bool at_end = false;
  std::string path;
  bool taken = false;
};
Result<ScreenshotRequest> ParseScreenshot(const std::string& text);

class RenderSession {
 public:
  // Null (and Ok) with --no-render.
  static Result<std::unique_ptr<RenderSession>> Start(engine::Engine& engine,
                                                      const PlayerOptions& options);
  ~RenderSession();

  // After each frame: the window's events (for the next frame) and the screenshots due.
  void AfterFrame();
  // At the end of the run: the screenshots of the last frame.
  void Finish();
  render::GpuRenderer& renderer() { return *renderer_; }
  // The screenshots written so far, in order.
  const std::vector<std::string>& written() const { return written_; }

 private:
  RenderSession(engine::Engine& engine, render::GpuRenderer& renderer, bool window, float scale);
  void PumpWindowEvents();
  void Write(const std::string& path);

  engine::Engine& engine_;
  render::GpuRenderer* renderer_;
  bool window_;
  float scale_;
  bool touching_ = false;
  std::vector<ScreenshotRequest> shots_;
  double every_ = 0;
  std::string every_dir_;
  double next_every_ = 0;
  std::vector<std::string> written_;
};

}  // namespace hearth::player

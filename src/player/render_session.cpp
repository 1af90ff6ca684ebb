/*
 * Connects a renderer to the engine, turning due times into PNG files and SDL events into engine
 * input. Start checks the screenshot options, creates the context and the renderer, gives the
 * renderer to the engine and keeps a plain pointer to it. AfterFrame then belongs after each frame
 * and pumps the window before it writes the shots that are due. Finish goes last and writes what
 * is still untaken, going by the taken flag that AfterFrame sets too.
 */
#include "player/render_session.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/engine.h"
#include "engine/input.h"
#include "player/player_options.h"
#include "render/gl_context.h"
#include "render/gpu_renderer.h"
#include "render/png_file.h"
#include "render/resource_textures.h"
#include "uikit/stage.h"

namespace hearth::player {

namespace {

// SDL's key codes of printable keys are their ASCII codes, as the engine's are.
std::optional<engine::KeyCode> SessionKey(SDL_Keycode key) {
  // SDL gives these keys codes far above the ASCII range, so without a case here they would end in
  // nullopt.
  switch (key) {
    case SDLK_UP:
      return engine::KeyCode::UpArrow;
    case SDLK_DOWN:
      return engine::KeyCode::DownArrow;
    case SDLK_RIGHT:
      return engine::KeyCode::RightArrow;
    case SDLK_LEFT:
      return engine::KeyCode::LeftArrow;
    case SDLK_LSHIFT:
      return engine::KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return engine::KeyCode::RightShift;
    case SDLK_LCTRL:
      return engine::KeyCode::LeftControl;
    case SDLK_RCTRL:
      return engine::KeyCode::RightControl;
    default:
      break;
  }
  // Relies on F1 to F12 being consecutive in both enums: SDLK_F3 is 2 past SDLK_F1 and becomes F1
  // + 2.
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::F1) + (key - SDLK_F1));
  }
  if (key > 0 && key < 128) return static_cast<engine::KeyCode>(key);
  return std::nullopt;
}

}  // namespace

// Splits at the first colon only, so a path may hold more of them: "2.5:C:/a.png" gives 2.5 and
// "C:/a.png".
Result<ScreenshotRequest> ParseScreenshot(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    return Fail("'{}': expected SECONDS:PATH", text);
  }
  ScreenshotRequest shot;
  shot.path = text.substr(colon + 1);
  const std::string when = text.substr(0, colon);
  if (when == "end") {
    shot.at_end = true;
    return shot;
  }
  const char* end = when.data() + when.size();
  auto [ptr, ec] = std::from_chars(when.data(), end, shot.seconds);
  // from_chars stops at the first character it cannot use, so a ptr short of end rejects "2s". It
  // also accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || ptr != end || !std::isfinite(shot.seconds) || shot.seconds < 0) {
    return Fail("'{}': the time must be a number of seconds (or \"end\")", text);
  }
  return shot;
}

Result<std::unique_ptr<RenderSession>> RenderSession::Start(engine::Engine& engine,
                                                            const PlayerOptions& options) {
  if (options.no_render) return std::unique_ptr<RenderSession>();
  // The options are parsed before a context exists, so a bad one fails without opening a window.
  std::vector<ScreenshotRequest> shots;
  for (const std::string& text : options.screenshots) {
    auto shot = ParseScreenshot(text);
    if (!shot) return Fail("--screenshot {}", shot.error());
    shots.push_back(std::move(*shot));
  }
  double every = 0;
  std::string every_dir;
  if (!options.screenshot_every.empty()) {
    auto shot = ParseScreenshot(options.screenshot_every);
    // The period must be above 0, since every_ at 0 means no periodic shots, and "end" names no
    // period.
    if (!shot || shot->at_end || shot->seconds <= 0) {
      return Fail("--screenshot-every '{}': expected SECONDS:FOLDER with SECONDS above 0",
                  options.screenshot_every);
    }
    every = shot->seconds;
    every_dir = shot->path;
  }
  // The scale later divides mouse positions, so zero or less falls back to 1.
  const float scale = options.window_scale > 0 ? static_cast<float>(options.window_scale) : 1.0f;
  auto context = options.window
                     ? render::CreateWindowContext(
                           "hearth", static_cast<int>(std::lround(options.screen_width * scale)),
                           static_cast<int>(std::lround(options.screen_height * scale)))
                     : render::CreateHeadlessContext();
  if (!context) return Fail("no renderer: {}", context.error());
  auto renderer = render::GpuRenderer::Create(engine, std::move(*context));
  if (!renderer) return Fail("no renderer: {}", renderer.error());
  // Taken before the move below, which leaves the unique_ptr empty; the session works through this
  // pointer while the engine holds the renderer.
  render::GpuRenderer* raw = renderer->get();
  raw->set_texture_source(render::ResourceTextureSource(engine));
  // The toolkit's tree is drawn over the world every frame.
  raw->set_ui_source(
      [&engine](uikit::UiDrawList& list) { uikit::Stage::Of(engine).BuildDrawList(list); });
  engine.set_graphics(std::move(*renderer));
  engine.log().Info("renderer: {} ({})", raw->deviceName(), options.window ? "window" : "headless");
  std::unique_ptr<RenderSession> session(new RenderSession(engine, *raw, options.window, scale));
  session->shots_ = std::move(shots);
  session->every_ = every;
  session->every_dir_ = std::move(every_dir);
  // The first periodic shot falls one period into the run, not at time 0.
  session->next_every_ = every;
  return session;
}

RenderSession::RenderSession(engine::Engine& engine, render::GpuRenderer& renderer, bool window,
                             float scale)
    : engine_(engine), renderer_(&renderer), window_(window), scale_(scale) {}

RenderSession::~RenderSession() = default;

void RenderSession::Write(const std::string& path) {
  const engine::ScreenPixels frame = renderer_->ReadScreenPixels();
  if (frame.rgba.empty()) return;
  if (auto ok = render::WritePng(path, frame.width, frame.height, frame.rgba); !ok) {
    engine_.log().Error("screenshot not written: {}", ok.error());
    return;
  }
  engine_.log().Info("screenshot at {:.2f} s: {}", engine_.time().time(), path);
  written_.push_back(path);
}

void RenderSession::AfterFrame() {
  if (window_) PumpWindowEvents();
  // Float sums of fixed steps land a hair under the grid; the slack keeps a shot on its frame.
  const double now = engine_.time().time() + 1e-6;
  for (ScreenshotRequest& shot : shots_) {
    if (!shot.taken && !shot.at_end && now >= shot.seconds) {
      // Set before writing, so a failed write is not tried again every frame.
      shot.taken = true;
      Write(shot.path);
    }
  }
  // A frame that jumps over several due times writes one file: with a period of 1 and next_every_
  // at 1, a frame at 3.2 s writes the shot named for 1 s and moves next_every_ to 4.
  if (every_ > 0 && now >= next_every_) {
    // The name carries the due time, not the frame's: 2.5 gives screenshot-0002.500s.png. The zero
    // padding keeps the files in time order when sorted by name.
    Write((std::filesystem::path(every_dir_) / fmt::format("screenshot-{:08.3f}s.png", next_every_))
              .string());
    while (next_every_ <= now) next_every_ += every_;
  }
}

void RenderSession::Finish() {
  for (ScreenshotRequest& shot : shots_) {
    if (shot.taken) continue;
    // A time the run never reached still gets the last frame, so a requested file exists.
    shot.taken = true;
    Write(shot.path);
  }
}

void RenderSession::PumpWindowEvents() {
  engine::Input& input = engine_.input();
  const float height = static_cast<float>(engine_.screen().height());
  // Window pixels (origin top left) to screen points (origin bottom left).
  auto point = [&](int x, int y) {
    // With a scale of 2 and a height of 720, window (200, 100) becomes (100, 670).
    return engine::Vector2(static_cast<float>(x) / scale_, height - static_cast<float>(y) / scale_);
  };
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        engine_.application().Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          touching_ = true;
          input.InjectTouch(0, point(event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // Only a release whose press was seen here ends the touch.
        if (event.button.button == SDL_BUTTON_LEFT && touching_) {
          touching_ = false;
          input.InjectTouch(0, point(event.button.x, event.button.y), true);
        }
        break;
      case SDL_MOUSEMOTION:
        input.InjectMousePosition(point(event.motion.x, event.motion.y));
        if (touching_) input.InjectTouch(0, point(event.motion.x, event.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat of a held key is dropped, so the engine gets one press and one release.
        if (event.key.repeat != 0) break;
        if (auto key = SessionKey(event.key.keysym.sym)) {
          input.InjectKey(*key, event.type == SDL_KEYDOWN);
        }
        break;
      case SDL_TEXTINPUT:
        // What the keyboard (or input method) typed, for text lines such as the debugger's.
        input.InjectText(event.text.text);
        break;
      default:
        break;
    }
  }
}

}  // namespace hearth::player

/*
 * Registers the Resolution value type and the static Screen table, through which scripts read the
 * engine's screen and request a new size. The properties ask the screen on each read, so scripts
 * see its current state. Setting fullScreen and calling SetResolution both end in the same engine
 * call; the former passes the present width and height along.
 */
#include "engine/application.h"
#include "engine/engine.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterScreen(State& state, engine::Engine& engine) {
  using engine::Resolution;
  ValueClass<Resolution>(state, "Resolution", "A screen size and refresh rate")
      .Field("width", &Resolution::width, "width in pixels")
      .Field("height", &Resolution::height, "height in pixels")
      .Field("refreshRate", &Resolution::refreshRate, "refreshes per second");

  // Fetched once and captured by reference in the lambdas below, so the screen must live as long
  // as the registered functions.
  engine::Screen& screen = engine.screen();
  Class<engine::Screen>(state, "Screen", "The screen or window the game draws to")
      .StaticProperty(
          "width", [&screen] { return screen.width(); }, "width in pixels")
      .StaticProperty(
          "height", [&screen] { return screen.height(); }, "height in pixels")
      .StaticProperty(
          "currentResolution", [&screen] { return screen.currentResolution(); },
          "the current Resolution")
      .StaticProperty(
          "fullScreen", [&screen] { return screen.fullScreen(); },
          [&screen](bool on) { screen.SetResolution(screen.width(), screen.height(), on); },
          "whether it fills the screen; setting it requests the current size")
      .StaticProperty(
          "dpi", [&screen] { return screen.dpi(); }, "dots per inch")
      .Static(
          "SetResolution",
          [&screen](int width, int height, bool full_screen) {
            screen.SetResolution(width, height, full_screen);
          },
          {"width", "height", "fullScreen"}, "requests a size");
}

}  // namespace hearth::lua::platform

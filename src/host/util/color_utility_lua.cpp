/*
 * Offers both colour operations to scripts as static functions. ParticleColor parses its text
 * through HexToColor, so a text that is no colour fails there in the same way, unless obj is nil.
 */
#include "host/util/color_utility.h"
#include "host/util/util_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterColorUtilityScript(lua::State& state, engine::Engine&) {
  lua::Class<ColorUtility>(state, "ColorUtility", "Colours from hex texts")
      .Static(
          "HexToColor", &ColorUtility::HexToColor, {"hex"},
          "\"#RRGGBB\", \"0xRRGGBBAA\", ...; a text that is no colour raises an error quoting it")
      .Static("ParticleColor", &ColorUtility::ParticleColor, {"obj", "hex"},
              "sets the start colour of every particle system in obj and its active descendants");
}

}  // namespace hearth

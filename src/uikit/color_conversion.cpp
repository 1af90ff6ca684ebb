/*
 * Unpacks a 32-bit colour into four floats by dividing the bytes by 255, and packs floats back by
 * rounding. Packing clamps first, so a channel of 1.5 becomes 255 instead of spilling into the
 * neighbouring byte.
 */
#include "uikit/color_conversion.h"

#include <algorithm>
#include <cmath>

namespace hearth::uikit {

namespace {
float Channel(std::uint32_t rgba, int shift) {
  return static_cast<float>((rgba >> shift) & 0xFF) / 255.0f;
}
std::uint32_t Byte(float channel, int shift) {
  const float clamped = std::clamp(channel, 0.0f, 1.0f);
  return static_cast<std::uint32_t>(std::lround(clamped * 255.0f)) << shift;
}
}  // namespace

engine::Color ToColor(std::uint32_t rgba) {
  return {Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Channel(rgba, 0)};
}

std::uint32_t FromColor(const engine::Color& color) {
  return Byte(color.r, 24) | Byte(color.g, 16) | Byte(color.b, 8) | Byte(color.a, 0);
}

}  // namespace hearth::uikit

/*
 * Turns hex text into a colour and applies such a colour to particle systems. HexToColor strips
 * the prefixes, checks the length, then reads two digits per channel, each scaled from 0..255 to
 * 0..1. Errors quote the caller's text rather than the stripped digits, which is why the original
 * is passed down to Channel.
 */
#include "host/util/color_utility.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/render/particle_system.h"

namespace hearth {

namespace {

constexpr std::size_t kDigitsWithAlpha = 8;
constexpr float kByteMax = 255.0f;

// The search resumes at the cut itself, so a part that directly follows a removed one is found
// too: "##12" gives "12". The part must not be empty, or the loop would never end.
std::string RemoveAll(std::string text, std::string_view part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte spelled at `at` and `at + 1`, or -1.
int ParseByte(std::string_view digits, std::size_t at) {
  // Both positions must lie inside digits; the length checks in HexToColor ensure this.
  const int high = HexDigit(digits[at]);
  const int low = HexDigit(digits[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

float Channel(std::string_view digits, std::size_t at, std::string_view hex) {
  const int value = ParseByte(digits, at);
  if (value < 0)
    throw HexColorError(fmt::format("hex colour has a pair that is not hexadecimal: \"{}\"", hex));
  // For example "80" is 8 * 16 + 0 = 128, which gives about 0.502.
  return static_cast<float>(value) / kByteMax;
}

}  // namespace

engine::Color ColorUtility::HexToColor(std::string_view hex) {
  const std::string digits = RemoveAll(RemoveAll(std::string(hex), "0x"), "#");
  // Six digits cover the pairs read at 0, 2 and 4 below.
  if (digits.size() < 6)
    throw HexColorError(fmt::format("hex colour needs at least six digits: \"{}\"", hex));
  engine::Color color;
  color.r = Channel(digits, 0, hex);
  color.g = Channel(digits, 2, hex);
  color.b = Channel(digits, 4, hex);
  // With seven digits, or more than eight, the extra ones are ignored and alpha is 1.
  color.a = digits.size() == kDigitsWithAlpha ? Channel(digits, 6, hex) : 1.0f;
  return color;
}

void ColorUtility::ParticleColor(engine::SceneObject* object, std::string_view hex) {
  if (object == nullptr) return;
  // Parsed before the loop, so a bad text throws before any system has changed; with a null object
  // the text is not looked at.
  const engine::Color color = HexToColor(hex);
  for (engine::ParticleSystem* system : object->GetComponentsInChildren<engine::ParticleSystem>()) {
    system->main().startColor = color;
  }
}

}  // namespace hearth

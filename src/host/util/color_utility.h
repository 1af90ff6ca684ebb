#pragma once
// Colours from the hex texts designers and scripts write ("#RRGGBB", "0xRRGGBBAA", ...).
// Stateless.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene_object.h"
#include "engine/types.h"

namespace hearth {

// A text that does not spell a colour; the message quotes the text as given.
class HexColorError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class ColorUtility {
 public:
  ColorUtility() = delete;

  // RRGGBB with an optional AA (only when exactly eight digits remain after dropping every "0x"
  // and "#"); throws HexColorError for fewer than six digits or a pair that is not hexadecimal.
  static engine::Color HexToColor(std::string_view hex);
  // Gives every particle system of the object and its active descendants that start colour.
  static void ParticleColor(engine::SceneObject* object, std::string_view hex);
};

}  // namespace hearth

#pragma once
// How a text field draws its text.
#include <cstdint>
#include <string>

namespace hearth::uikit {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextFormat {
  std::string font;
  int size = 12;
  std::uint32_t color = 0x000000FF;  // RGBA
  int stroke_width = 0;
  std::uint32_t stroke_color = 0x000000FF;
  TextAlign align = TextAlign::Left;
  TextVerticalAlign vertical_align = TextVerticalAlign::Top;
  bool bold = false;
  bool italic = false;
  float line_spacing = 0;    // extra pixels between lines
  float letter_spacing = 0;  // extra pixels between characters
  bool operator==(const TextFormat&) const = default;
};

}  // namespace hearth::uikit

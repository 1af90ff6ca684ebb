#pragma once
// What a piece of text looks like and what a whole text asks of the layout.
#include <cstdint>
#include <string>

namespace hearth::text {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 12;                   // pixels (em size)
  std::uint32_t color = 0x000000FF;  // 0xRRGGBBAA
  bool bold = false;
  bool italic = false;  // drawn slanted
  bool operator==(const TextStyle&) const = default;
};

// Everything of a request but the text, so a field can compare it without copying the text.
struct TextParams {
  TextStyle style;
  bool markup = false;
  // The box the text is placed in. Wrapping happens at width when wrap is set and width > 0;
  // alignment uses width and height (a zero height aligns to the text's own height).
  float width = 0;
  float height = 0;
  bool wrap = true;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  float line_spacing = 0;    // extra pixels between lines
  float letter_spacing = 0;  // extra pixels between characters
  // The font asked for by name (FontSet::FindFont); characters it lacks, and every character
  // when no font answers to the name, take the list's usual fallback.
  std::string font;
  bool operator==(const TextParams&) const = default;
};

struct TextRequest {
  std::string text;
  TextParams params;
  bool operator==(const TextRequest&) const = default;
};

}  // namespace hearth::text

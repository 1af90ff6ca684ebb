#pragma once
// Inline markup of a text: <color=#RRGGBB[AA]>..</color>, <b>..</b>, <i>..</i>,
// <size=N>..</size>, and the bracket forms [color=#RRGGBB]..[/color], [b]..[/b],
// [size=N]..[/size]. A text whose markup is malformed (a tag closed that is not open, a tag
// left open, a bad colour or size) is shown whole as plain text; anything that is no known tag
// ("a < b", "[x]") is plain text anyway.
#include <string>
#include <string_view>
#include <vector>

#include "text/text_style.h"

namespace hearth::text {

struct StyledSpan {
  std::string text;  // UTF-8
  TextStyle style;
};

std::vector<StyledSpan> ParseMarkup(std::string_view text, const TextStyle& base);

}  // namespace hearth::text

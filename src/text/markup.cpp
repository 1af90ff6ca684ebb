/*
 * Turns text with color, bold, italic and size tags, in angle or square brackets, into a list of
 * styled spans. ParseMarkup walks the text once, gathers plain characters, and asks ReadMarkupTag
 * about each opening bracket. An unknown tag stays in the text as written, but a known tag that is
 * malformed, wrongly nested or left open makes the whole input come back as one unstyled span.
 */
#include "text/markup.h"

#include <charconv>
#include <optional>

namespace hearth::text {
namespace {

enum class MarkupTag { Color, Bold, Italic, Size };

struct MarkupToken {
  MarkupTag tag = MarkupTag::Bold;
  bool closing = false;
  bool bracket = false;
  bool valid = true;  // a known tag with a value it cannot use
  std::uint32_t color = 0;
  float size = 0;
  std::size_t length = 0;
};

constexpr float kMarkupMaxSize = 512;

// Packs the color with red in the top byte and alpha in the lowest. Six digits get full alpha, so
// "#FF8000" becomes 0xFF8000FF; eight digits already carry their alpha and are kept as read.
std::optional<std::uint32_t> MarkupColor(std::string_view value, bool allow_alpha) {
  if (value.size() != 7 && !(allow_alpha && value.size() == 9)) return std::nullopt;
  if (value[0] != '#') return std::nullopt;
  std::uint32_t color = 0;
  for (std::size_t i = 1; i < value.size(); ++i) {
    char c = value[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    color = color * 16 + static_cast<std::uint32_t>(digit);
  }
  return value.size() == 7 ? (color << 8) | 0xFF : color;
}

std::optional<float> MarkupSize(std::string_view value) {
  int size = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The number must fill the whole value, so "12px" is refused, as are 0 and 513, while 512
  // passes.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (size <= 0 || size > kMarkupMaxSize) return std::nullopt;
  return static_cast<float>(size);
}

// The tag at the start of text, or nothing when it is no tag of ours (then it is plain text).
std::optional<MarkupToken> ReadMarkupTag(std::string_view text) {
  // Reads the first character unchecked, so text must not be empty.
  bool bracket = text[0] == '[';
  char close = bracket ? ']' : '>';
  std::size_t end = text.find(close);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(1, end - 1);
  MarkupToken token;
  token.bracket = bracket;
  token.length = end + 1;
  if (!body.empty() && body[0] == '/') {
    token.closing = true;
    body.remove_prefix(1);
  }
  std::string_view name = body.substr(0, body.find('='));
  std::optional<std::string_view> value;
  // "color=" yields an empty value rather than none; both end as invalid.
  if (name.size() < body.size()) value = body.substr(name.size() + 1);
  if (name == "color") {
    token.tag = MarkupTag::Color;
  } else if (name == "b") {
    token.tag = MarkupTag::Bold;
  } else if (name == "i" && !bracket) {
    // Italic exists only in angle brackets, so "[i]" is left as plain text.
    token.tag = MarkupTag::Italic;
  } else if (name == "size") {
    token.tag = MarkupTag::Size;
  } else {
    return std::nullopt;
  }
  bool takes_value = token.tag == MarkupTag::Color || token.tag == MarkupTag::Size;
  if (token.closing || !takes_value) {
    // A closing tag, bold or italic takes no value: "<b=1>" and "</size=3>" are invalid, not plain
    // text.
    token.valid = !value.has_value();
    return token;
  }
  if (!value) {
    token.valid = false;
  } else if (token.tag == MarkupTag::Color) {
    auto color = MarkupColor(*value, !bracket);
    token.valid = color.has_value();
    token.color = color.value_or(0);
  } else {
    auto size = MarkupSize(*value);
    token.valid = size.has_value();
    token.size = size.value_or(0);
  }
  return token;
}

// An entry on the stack of open tags, with the style to return to when it closes.
struct OpenMarkupTag {
  MarkupTag tag;
  bool bracket;
  TextStyle before;
};

}  // namespace

std::vector<StyledSpan> ParseMarkup(std::string_view text, const TextStyle& base) {
  std::vector<StyledSpan> spans;
  std::vector<OpenMarkupTag> open;
  TextStyle style = base;
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) spans.push_back({std::move(pending), style});
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    pending.clear();
  };
  auto plain = [&] { return std::vector<StyledSpan>{{std::string(text), base}}; };
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    std::optional<MarkupToken> token;
    if (c == '<' || c == '[') token = ReadMarkupTag(text.substr(i));
    if (!token) {
      pending.push_back(c);
      ++i;
      continue;
    }
    if (!token->valid) return plain();
    // Text gathered so far belongs to the old style, so it is emitted before the style changes.
    flush();
    if (token->closing) {
      // A closing tag must match the innermost open one in kind and bracket: "<b>[/b]" and
      // "<b><i></b></i>" both fall back to plain.
      if (open.empty() || open.back().tag != token->tag || open.back().bracket != token->bracket)
        return plain();
      style = open.back().before;
      open.pop_back();
    } else {
      // The style is saved before the switch alters it. With base size 16,
      // "<size=20>a<b>b</b></size>c" gives a at 20, b at 20 bold, and c at 16.
      open.push_back({token->tag, token->bracket, style});
      switch (token->tag) {
        case MarkupTag::Color:
          style.color = token->color;
          break;
        case MarkupTag::Bold:
          style.bold = true;
          break;
        case MarkupTag::Italic:
          style.italic = true;
          break;
        case MarkupTag::Size:
          style.size = token->size;
          break;
      }
    }
    i += token->length;
  }
  if (!open.empty()) return plain();
  flush();
  return spans;
}

}  // namespace hearth::text

/*
 * Turns a text request into positioned glyph quads and caches the result under the whole request.
 * On a miss, Compute decodes the text into characters that each carry a style and a font, Shape
 * gives them glyphs and advances, a greedy loop cuts lines, and a last pass places each glyph
 * through Rasterize. Glyph images sit in one atlas that the layouts share; its generation number
 * tells whether the pages a layout points to still hold. Layout calls LoadFonts first, because the
 * later steps use fonts_ without checking it.
 */
#include "text/text_system.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/log.h"
#include "text/markup.h"

namespace hearth::text {
namespace {

// Bits of Glyph::flags. They are part of the atlas key, so a slanted or emboldened image gets an
// entry apart from the plain one.
constexpr int kGlyphBold = 1;
constexpr int kGlyphItalic = 2;
// The slant of synthetic italics: x moves by this much of y.
constexpr double kItalicSlant = 0.2;
// Slack in pixels, so that rounding in the float sums does not wrap a text whose box is exactly as
// wide as the text.
constexpr float kWrapTolerance = 0.01f;
// Larger glyphs would not fit an atlas page, and FreeType would rasterize them first (a size
// from a script could ask for gigabytes).
constexpr int kMaxPixelSize = 1024;

// Rounds to whole pixels within 1..kMaxPixelSize: 12.5 gives 13, 0.3 gives 1. The upper limit is
// tested before lround, so infinity never reaches the conversion.
int PixelSize(float size) {
  if (!(size >= 1)) return 1;  // also NaN
  return size >= kMaxPixelSize ? kMaxPixelSize : static_cast<int>(std::lround(size));
}

// Decodes the UTF-8 sequence at i and moves i past it; i must be below text.size(). Malformed
// input moves i by one byte only, so a caller's loop still ends and valid text after it is
// decoded.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char lead = byte(i);
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;  // a stray or cut byte shows as the replacement character
  }
  if (length == 1) return text[i++];
  // The mask keeps the lead byte's payload bits, and each following byte adds six. For E4 B8 AD
  // the length is 3 and the mask 0x0F: 0x4, then 0x138, then 0x4E2D.
  char32_t code = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return code;
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Punctuation that stays on the line of the character before it.
bool IsClosingPunctuation(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。、！？；：）》」』】〉,.!?;:)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Tells whether a line may start with current. The first test wins, so a space or closing mark
// stays on the line before even next to CJK. In "foo bar" the one opportunity is before the b.
bool CanBreakBefore(char32_t previous, char32_t current) {
  if (IsSpace(current) || IsClosingPunctuation(current)) return false;
  return IsSpace(previous) || IsCjk(previous) || IsCjk(current);
}

void HashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

// Equal requests must hash equal, so only fields that operator== compares may go in here. A field
// left out would cost collisions, not wrong hits, since the map compares whole requests.
std::size_t TextRequestHash::operator()(const TextRequest& request) const {
  const TextParams& p = request.params;
  std::size_t seed = std::hash<std::string>()(request.text);
  HashCombine(seed, std::hash<float>()(p.style.size));
  HashCombine(seed, p.style.color);
  HashCombine(seed, (p.style.bold ? 1u : 0u) | (p.style.italic ? 2u : 0u) | (p.markup ? 4u : 0u) |
                        (p.wrap ? 8u : 0u));
  HashCombine(seed, std::hash<float>()(p.width));
  HashCombine(seed, std::hash<float>()(p.height));
  HashCombine(seed, static_cast<std::size_t>(p.align) * 3 + static_cast<std::size_t>(p.valign));
  HashCombine(seed, std::hash<float>()(p.line_spacing));
  HashCombine(seed, std::hash<float>()(p.letter_spacing));
  if (!p.font.empty()) HashCombine(seed, std::hash<std::string>()(p.font));
  return seed;
}

// One decoded character. style indexes Compute's styles, and glyph_begin with glyph_count names
// its slice of the glyph vector. In a ligature one character owns the glyph; the others have a
// count of 0 and only letter spacing as advance.
struct TextSystem::Char {
  char32_t code = 0;
  int style = 0;
  int font = 0;
  float advance = 0;
  float ascent = 0;
  float descent = 0;
  int glyph_begin = 0;
  int glyph_count = 0;
};

// A shaped glyph with what Rasterize needs for its key: face, id, size and flags. The colour goes
// to the quad instead, so texts of different colours share one image.
struct TextSystem::Glyph {
  FontFace* face = nullptr;
  unsigned id = 0;
  int size = 0;
  int flags = 0;
  float advance = 0;
  float offset_x = 0;
  float offset_y = 0;
  std::uint32_t color = 0;
};

TextSystem::TextSystem(FontSettings fonts, AtlasSettings atlas)
    : font_settings_(std::move(fonts)), atlas_settings_(atlas), atlas_(atlas) {}

TextSystem::~TextSystem() = default;

// The font indices in font_of_ and named_fonts_ refer to the old list, so they go with it. A kept
// font_error_ would make LoadFonts throw even for good new settings.
void TextSystem::SetFonts(FontSettings fonts) {
  font_settings_ = std::move(fonts);
  fonts_.reset();
  font_error_.clear();
  cache_.clear();
  font_of_.clear();
  named_fonts_.clear();
  atlas_ = GlyphAtlas(atlas_settings_);
}

// A failed load leaves fonts_ null and its message in font_error_, so later calls throw at once
// without trying to load again.
void TextSystem::LoadFonts() {
  if (fonts_) return;
  if (!font_error_.empty()) throw FontError(font_error_);
  try {
    fonts_ = std::make_unique<FontSet>(font_settings_);
  } catch (const FontError& error) {
    font_error_ = error.what();
    throw;
  }
}

int TextSystem::FontFor(char32_t code_point) {
  auto it = font_of_.find(code_point);
  if (it != font_of_.end()) return it->second;
  int font = fonts_->FontFor(code_point);
  font_of_.emplace(code_point, font);
  return font;
}

int TextSystem::NamedFont(const std::string& name) {
  auto it = named_fonts_.find(name);
  if (it != named_fonts_.end()) return it->second;
  const int font = fonts_->FindFont(name);
  if (font < 0) {
    // Once per name: a package asking for a font the list does not hold draws with the list.
    engine::CurrentLogger().Warning(
        "text: no font named '{}' in the font list; the text uses the list's fonts", name);
  }
  named_fonts_.emplace(name, font);
  return font;
}

std::shared_ptr<const TextLayout> TextSystem::Layout(const TextRequest& request) {
  LoadFonts();
  auto it = cache_.find(request);
  // A hit counts only while the atlas has the layout's generation; a stale entry is computed again
  // and overwritten below.
  if (it != cache_.end() && IsCurrent(*it->second)) return it->second;
  if (cache_.size() >= kMaxCachedLayouts) cache_.clear();
  auto layout = Compute(request);
  // A layout that made the atlas start over may hold quads of the pages before; do it again on
  // the fresh atlas (it fits, unless one text alone needs more than the whole atlas).
  if (!IsCurrent(*layout)) layout = Compute(request);
  cache_[request] = layout;
  return layout;
}

// Runs of one style and one face, each shaped at once; advances add up per character.
void TextSystem::Shape(std::vector<Char>& chars, std::vector<Glyph>& glyphs,
                       const std::vector<TextStyle>& styles, float letter_spacing) {
  std::vector<std::uint32_t> codes(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) codes[i] = chars[i].code;
  hb_buffer_t* buffer = hb_buffer_create();
  for (std::size_t start = 0; start < chars.size();) {
    const Char& first = chars[start];
    std::size_t end = start + 1;
    if (first.code != '\n') {
      while (end < chars.size() && chars[end].code != '\n' && chars[end].style == first.style &&
             chars[end].font == first.font) {
        ++end;
      }
    }
    const TextStyle& style = styles[static_cast<std::size_t>(first.style)];
    bool synthetic_bold = false;
    FontFace& face = fonts_->Face(first.font, style.bold, first.code, synthetic_bold);
    int size = PixelSize(style.size);
    face.SetPixelSize(size);
    float ascent = face.ascender(), descent = face.descender();
    // Widens the advance to match the emboldening in Rasterize: at size 48 both come to 2 pixels,
    // there written as 128 units of 1/64 pixel.
    float bold_extra = synthetic_bold ? static_cast<float>(size) / 24.0f : 0;
    for (std::size_t i = start; i < end; ++i) {
      chars[i].ascent = ascent;
      chars[i].descent = descent;
    }
    // A line feed is a run of its own. It has a height, so an empty line takes up space, but it is
    // never shaped and has no glyphs.
    if (first.code == '\n') {
      start = end;
      continue;
    }
    hb_buffer_clear_contents(buffer);
    // HarfBuzz gets the whole text with the run marked inside it. It can then see the neighbours
    // as context, and the cluster numbers it returns are indices into chars, not into the run.
    hb_buffer_add_codepoints(buffer, codes.data(), static_cast<int>(codes.size()),
                             static_cast<unsigned>(start), static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer);
    // Overrides the guessed direction, since Compute places characters from left to right in text
    // order.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(static_cast<hb_font_t*>(face.hb_font()), buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    int flags = (synthetic_bold ? kGlyphBold : 0) | (style.italic ? kGlyphItalic : 0);
    for (unsigned g = 0; g < count; ++g) {
      Char& owner = chars[std::min<std::size_t>(info[g].cluster, end - 1)];
      Glyph glyph;
      glyph.face = &face;
      glyph.id = info[g].codepoint;
      glyph.size = size;
      glyph.flags = flags;
      glyph.advance = static_cast<float>(position[g].x_advance) / 64.0f + bold_extra;
      glyph.offset_x = static_cast<float>(position[g].x_offset) / 64.0f;
      glyph.offset_y = static_cast<float>(position[g].y_offset) / 64.0f;
      glyph.color = style.color;
      // Only the first glyph sets the start; the slice relies on a character's glyphs coming out
      // next to each other.
      if (owner.glyph_count == 0) owner.glyph_begin = static_cast<int>(glyphs.size());
      ++owner.glyph_count;
      owner.advance += glyph.advance;
      glyphs.push_back(glyph);
    }
    // Spacing goes to characters, not glyphs, so an "fi" ligature gets it twice.
    for (std::size_t i = start; i < end; ++i) chars[i].advance += letter_spacing;
    start = end;
  }
  hb_buffer_destroy(buffer);
}

// Returns the atlas entry for a glyph, drawing it on first use. A glyph that fails to load or
// render is added under its key with no size, so the text around it is still laid out.
const AtlasGlyph& TextSystem::Rasterize(const Glyph& glyph) {
  GlyphKey key{glyph.face->id(), glyph.id, glyph.size, glyph.flags};
  if (const AtlasGlyph* found = atlas_.Find(key)) return *found;
  auto face = static_cast<FT_Face>(glyph.face->ft_face());
  glyph.face->SetPixelSize(glyph.size);
  // A 16.16 fixed-point matrix: a point 10 pixels above the baseline moves 2 pixels to the right.
  FT_Matrix slant{0x10000, static_cast<FT_Fixed>(kItalicSlant * 0x10000), 0, 0x10000};
  FT_Set_Transform(face, (glyph.flags & kGlyphItalic) != 0 ? &slant : nullptr, nullptr);
  FT_Error error = FT_Load_Glyph(face, glyph.id, FT_LOAD_NO_BITMAP);
  if (error == 0 && (glyph.flags & kGlyphBold) != 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_Embolden(&face->glyph->outline, glyph.size * 64 / 24);
  }
  if (error == 0) error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
  // The transform stays on the face until changed, so it is reset before the error return too;
  // otherwise later loads from this face would come out slanted.
  FT_Set_Transform(face, nullptr, nullptr);
  if (error != 0) return atlas_.Add(key, 0, 0, 0, nullptr, 0, 0);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  return atlas_.Add(key, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                    bitmap.pitch, bitmap.buffer, face->glyph->bitmap_left, face->glyph->bitmap_top);
}

namespace {

// A half-open range of characters. It includes trailing spaces and the line feed, while width
// leaves them out.
struct TextLine {
  std::size_t begin = 0, end = 0;
  float width = 0;
  float ascent = 0, descent = 0;
};

}  // namespace

std::shared_ptr<TextLayout> TextSystem::Compute(const TextRequest& request) {
  ++layouts_computed_;
  const TextParams& params = request.params;
  auto layout = std::make_shared<TextLayout>();
  // Read before any glyph is placed. If the atlas starts over during this layout, the number is
  // out of date at the end and Layout notices.
  layout->atlas_generation = atlas_.generation();

  std::vector<StyledSpan> spans = params.markup
                                      ? ParseMarkup(request.text, params.style)
                                      : std::vector<StyledSpan>{{request.text, params.style}};
  std::vector<TextStyle> styles;
  std::vector<Char> chars;
  const int preferred = params.font.empty() ? -1 : NamedFont(params.font);
  for (const auto& span : spans) {
    styles.push_back(span.style);
    std::string_view text = span.text;
    for (std::size_t i = 0; i < text.size();) {
      Char c;
      c.code = NextCodePoint(text, i);
      // Dropped, so "\r\n" makes one line break.
      if (c.code == '\r') continue;
      c.style = static_cast<int>(styles.size()) - 1;
      c.font = c.code == '\n'                                          ? 0
               : preferred >= 0 && fonts_->HasGlyph(preferred, c.code) ? preferred
                                                                       : FontFor(c.code);
      chars.push_back(c);
    }
  }
  std::vector<Glyph> glyphs;
  Shape(chars, glyphs, styles, params.letter_spacing);

  // Lines: greedy, breaking at the last opportunity before the character that overflows, or at
  // that character when the line has none (one word wider than the box).
  float max_width = params.wrap ? params.width : 0;
  std::vector<TextLine> lines;
  // Width without trailing spaces and without the spacing after the last character: three
  // characters of 10 pixels with spacing 2 add up to 36 and measure 34.
  auto measure = [&](std::size_t begin, std::size_t end) {
    std::size_t last = end;
    while (last > begin && (IsSpace(chars[last - 1].code) || chars[last - 1].code == '\n')) --last;
    float width = 0;
    for (std::size_t i = begin; i < last; ++i) width += chars[i].advance;
    return last > begin ? width - params.letter_spacing : 0.0f;
  };
  auto close_line = [&](std::size_t begin, std::size_t end) {
    TextLine line{begin, end, measure(begin, end), 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
      line.ascent = std::max(line.ascent, chars[i].ascent);
      line.descent = std::max(line.descent, chars[i].descent);
    }
    lines.push_back(line);
  };
  std::size_t line_start = 0;
  // Equal to line_start while the current line has no break opportunity.
  std::size_t last_break = 0;
  float width = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t code = chars[i].code;
    if (code == '\n') {
      close_line(line_start, i + 1);
      line_start = i + 1;
      last_break = line_start;
      width = 0;
      continue;
    }
    if (i > line_start && CanBreakBefore(chars[i - 1].code, code)) last_break = i;
    // Spaces may hang over the edge, and the first character of a line is always accepted, so no
    // line is cut empty. With 10-pixel characters in a box of 50, "aaa bbb" overflows at the
    // second b: the line closes before the first b, whose 10 pixels start the new sum.
    if (max_width > 0 && i > line_start && !IsSpace(code) &&
        width + chars[i].advance - params.letter_spacing > max_width + kWrapTolerance) {
      std::size_t at = last_break > line_start ? last_break : i;
      close_line(line_start, at);
      line_start = at;
      last_break = at;
      width = 0;
      for (std::size_t k = at; k < i; ++k) width += chars[k].advance;
    }
    width += chars[i].advance;
  }
  // Closes what is left. An empty text gets one line, and "a\n" gets two, the second empty. back()
  // is reached only when a line exists, so chars is not empty there.
  if (line_start < chars.size() || lines.empty() || chars.back().code == '\n') {
    close_line(line_start, chars.size());
  }
  // An empty line (no characters, or only its line feed) takes the base style's height.
  for (auto& line : lines) {
    if (line.ascent == 0 && line.descent == 0) {
      bool unused = false;
      FontFace& face = fonts_->Face(0, false, ' ', unused);
      face.SetPixelSize(PixelSize(params.style.size));
      line.ascent = face.ascender();
      line.descent = face.descender();
    }
  }

  float total_height = 0;
  for (const auto& line : lines) {
    layout->width = std::max(layout->width, line.width);
    total_height += line.ascent + line.descent;
  }
  total_height += params.line_spacing * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
  layout->height = total_height;
  layout->lines = static_cast<int>(lines.size());

  float box_width = params.width > 0 ? params.width : layout->width;
  float box_height = params.height > 0 ? params.height : total_height;
  // A text taller than its box starts above it: 30 pixels centred in 20 give y = -5.
  float y = params.valign == VAlign::Middle   ? (box_height - total_height) / 2
            : params.valign == VAlign::Bottom ? box_height - total_height
                                              : 0;
  float page_size = static_cast<float>(atlas_.page_size());
  for (const auto& line : lines) {
    float x = params.align == HAlign::Center  ? (box_width - line.width) / 2
              : params.align == HAlign::Right ? box_width - line.width
                                              : 0;
    float baseline = y + line.ascent;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Char& c = chars[i];
      float pen = x;
      for (int g = c.glyph_begin; g < c.glyph_begin + c.glyph_count; ++g) {
        const Glyph& glyph = glyphs[static_cast<std::size_t>(g)];
        const AtlasGlyph& placed = Rasterize(glyph);
        if (placed.page >= 0) {
          GlyphQuad quad;
          quad.page = placed.page;
          // Quads sit on whole pixels so the glyph image is not blurred by resampling. Only the
          // quad is rounded; pen keeps its fraction, so rounding errors do not add up along the
          // line.
          quad.x0 = std::round(pen + glyph.offset_x) + static_cast<float>(placed.left);
          // top counts upwards from the baseline while y grows downwards, hence the minus:
          // baseline 20 and top 14 give y0 = 6.
          quad.y0 = std::round(baseline - glyph.offset_y) - static_cast<float>(placed.top);
          quad.x1 = quad.x0 + static_cast<float>(placed.width);
          quad.y1 = quad.y0 + static_cast<float>(placed.height);
          quad.u0 = static_cast<float>(placed.x) / page_size;
          quad.v0 = static_cast<float>(placed.y) / page_size;
          quad.u1 = static_cast<float>(placed.x + placed.width) / page_size;
          quad.v1 = static_cast<float>(placed.y + placed.height) / page_size;
          quad.color = glyph.color;
          layout->quads.push_back(quad);
        }
        pen += glyph.advance;
      }
      x += c.advance;
    }
    y += line.ascent + line.descent + params.line_spacing;
  }
  return layout;
}

}  // namespace hearth::text

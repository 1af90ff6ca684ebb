#include "lua/class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/color_conversion.h"
#include "uikit/text_format.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::TextFormat;
}

void RegisterTextFormat(State& state, engine::Engine&) {
  ValueClass<TextFormat>(state, "TextFormat",
                         "How a text field draws its text; a copy: change it, then assign it to "
                         "the field's textFormat")
      .Constructor<>("font \"\", size 12, opaque black, no stroke, top left")
      .Field("font", &TextFormat::font, "a font name, or a bitmap font's \"ui://\" URL")
      .Field("size", &TextFormat::size, "in UI units")
      .Property(
          "color", [](const TextFormat& f) { return hearth::uikit::ToColor(f.color); },
          [](TextFormat& f, const engine::Color& c) { f.color = hearth::uikit::FromColor(c); },
          "a Color")
      .Field("strokeWidth", &TextFormat::stroke_width, "0 for no stroke")
      .Property(
          "strokeColor", [](const TextFormat& f) { return hearth::uikit::ToColor(f.stroke_color); },
          [](TextFormat& f, const engine::Color& c) {
            f.stroke_color = hearth::uikit::FromColor(c);
          },
          "a Color")
      .Field("align", &TextFormat::align, "a TextAlign")
      .Field("verticalAlign", &TextFormat::vertical_align, "a TextVerticalAlign");
}

}  // namespace hearth::lua::uikit

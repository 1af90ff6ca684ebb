/*
 * Publishes the text field to scripts: its text, its markup and auto-size settings, and its
 * format, either whole or by alignment. The format is read as a copy and replaced through
 * set_format, while align and verticalAlign reach into the field's own format.
 */
#include <string>

#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_text_field.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::TextFormat;
using hearth::uikit::UiObject;
using hearth::uikit::UiTextField;
}  // namespace

void RegisterUiTextField(State& state, engine::Engine& engine) {
  // The textFormat getter returns by value, so changing the result leaves the field as it was
  // until the script assigns it back.
  auto cls =
      ToolkitClass<UiTextField, UiObject>(state, "UiTextField", "A text with its format")
          .Property(
              "text", &UiTextField::text,
              [](UiTextField& t, const std::string& text) { t.set_text(text); }, "")
          .Property(
              "textFormat", [](const UiTextField& t) { return t.format(); },
              [](UiTextField& t, const TextFormat& format) { t.set_format(format); },
              "a copy of the format; assign a changed one to apply it")
          .Property(
              "markup", [](const UiTextField& t) { return t.markup(); }, &UiTextField::set_markup,
              "whether the text carries markup")
          .Property("autoSize", &UiTextField::auto_size, &UiTextField::set_auto_size,
                    "a TextAutoSize")
          .Property(
              "align", [](const UiTextField& t) { return t.format().align; },
              [](UiTextField& t, hearth::uikit::TextAlign align) { t.format().align = align; },
              "the format's TextAlign")
          .Property(
              "verticalAlign", [](const UiTextField& t) { return t.format().vertical_align; },
              [](UiTextField& t, hearth::uikit::TextVerticalAlign align) {
                // Writes a single member in place, so the rest of the format is kept without a
                // script having to copy and reassign it.
                t.format().vertical_align = align;
              },
              "the format's TextVerticalAlign");
  AddConstructor(cls, engine);
}

}  // namespace hearth::lua::uikit

#include <string>

#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_button.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiButton;
using hearth::uikit::UiComponent;
}  // namespace

void RegisterUiButton(State& state, engine::Engine& engine) {
  auto cls =
      ToolkitClass<UiButton, UiComponent>(state, "UiButton",
                                          "A clickable component with a title; in toggle mode a "
                                          "click flips selected before the click listeners run")
          .Property(
              "title", &UiButton::title,
              [](UiButton& b, const std::string& title) { b.set_title(title); }, "")
          .Property("selected", &UiButton::selected, &UiButton::set_selected, "")
          .Property("toggleOnClick", &UiButton::toggle_on_click, &UiButton::set_toggle_on_click,
                    "whether a click flips selected");
  AddConstructor(cls, engine);
}

}  // namespace hearth::lua::uikit

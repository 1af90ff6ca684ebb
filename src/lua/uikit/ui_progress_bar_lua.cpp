/*
 * Publishes the progress bar to scripts as a UiComponent, with value and max open to writing and
 * ratio for reading only.
 */
#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_progress_bar.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiComponent;
using hearth::uikit::UiProgressBar;
}  // namespace

// The accessors are bound directly, so any limit on value or max is the one UiProgressBar applies
// itself.
void RegisterUiProgressBar(State& state, engine::Engine& engine) {
  auto cls = ToolkitClass<UiProgressBar, UiComponent>(state, "UiProgressBar",
                                                      "A bar that shows value of max")
                 .Property("value", &UiProgressBar::value, &UiProgressBar::set_value, "")
                 .Property("max", &UiProgressBar::max, &UiProgressBar::set_max, "")
                 .Property("ratio", &UiProgressBar::ratio, "the filled part, within 0..1");
  AddConstructor(cls, engine);
}

}  // namespace hearth::lua::uikit

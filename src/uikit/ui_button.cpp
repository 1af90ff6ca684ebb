#include "uikit/ui_button.h"

namespace hearth::uikit {

UiButton::UiButton() {
  // Registered first so every later click listener already sees the new state.
  AddListener(kEventClick, [this](UiEvent&) {
    if (toggle_on_click_) selected_ = !selected_;
  });
}

}  // namespace hearth::uikit

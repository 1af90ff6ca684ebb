#include "uikit/ui_button.h"

namespace hearth::uikit {

void UiButton::BeforeListeners(UiEvent& event) {
  if (event.type == kEventClick && toggle_on_click_) selected_ = !selected_;
}

}  // namespace hearth::uikit

#include "uikit/ui_button.h"

namespace hearth::uikit {

void UiButton::BeforeListeners(UiEvent& event) {
  if (event.type == kEventClick && toggle_on_click_) selected_ = !selected_;
  // Held down from a touch's begin on the button (or inside it) to that touch's end.
  if (event.type == kEventTouchBegin) pressed_ = true;
  if (event.type == kEventTouchEnd) pressed_ = false;
}

}  // namespace hearth::uikit

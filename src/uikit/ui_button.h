#pragma once
// A clickable component with a title. In toggle mode a click flips its selected state before
// the click listeners run.
#include <string>

#include "uikit/ui_component.h"

namespace hearth::uikit {

class UiButton : public UiComponent {
 public:
  const std::string& title() const { return title_; }
  void set_title(std::string title) { title_ = std::move(title); }
  bool selected() const { return selected_; }
  void set_selected(bool selected) { selected_ = selected; }
  bool toggle_on_click() const { return toggle_on_click_; }
  void set_toggle_on_click(bool toggle) { toggle_on_click_ = toggle; }
  ListenerId OnClick(Listener listener) { return AddListener(kEventClick, std::move(listener)); }

 protected:
  // The toggle runs before every click listener, and no listener change can remove it.
  void BeforeListeners(UiEvent& event) override;

 private:
  std::string title_;
  bool selected_ = false;
  bool toggle_on_click_ = false;
};

}  // namespace hearth::uikit

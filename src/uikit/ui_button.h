#pragma once
// A clickable component with a title. In toggle mode a click flips its selected state before
// the click listeners run.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/resource/texture.h"
#include "uikit/ui_component.h"
#include "uikit/ui_image.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {

// How a button draws itself: its background per state (an image when it has one, else a
// colour; fully transparent draws nothing) and its title. Down is while it is held down by a
// touch, and while it is selected.
struct ButtonLook {
  std::uint32_t up_color = 0x00000000;
  std::uint32_t down_color = 0x00000000;
  std::shared_ptr<const framework::Texture> up_image;
  std::shared_ptr<const framework::Texture> down_image;
  std::optional<Scale9Grid> up_grid;
  std::optional<Scale9Grid> down_grid;
  std::uint32_t title_color = 0x000000FF;
  int title_size = 0;  // 0: from the button's height
};

class UiButton : public UiComponent {
 public:
  const std::string& title() const { return title_; }
  void set_title(std::string title) { title_ = std::move(title); }
  bool selected() const { return selected_; }
  void set_selected(bool selected) { selected_ = selected; }
  bool pressed() const { return pressed_; }
  bool toggle_on_click() const { return toggle_on_click_; }
  void set_toggle_on_click(bool toggle) { toggle_on_click_ = toggle; }
  ListenerId OnClick(Listener listener) { return AddListener(kEventClick, std::move(listener)); }
  const ButtonLook& look() const { return look_; }
  ButtonLook& look() { return look_; }
  // The drawing's last layout of the title.
  UiTextField::LayoutCache& title_cache() const { return title_cache_; }

 protected:
  // The toggle runs before every click listener, and no listener change can remove it.
  void BeforeListeners(UiEvent& event) override;

 private:
  std::string title_;
  bool selected_ = false;
  bool toggle_on_click_ = false;
  bool pressed_ = false;
  ButtonLook look_;
  mutable UiTextField::LayoutCache title_cache_;
};

}  // namespace hearth::uikit

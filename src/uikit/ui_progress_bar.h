#pragma once
// A bar that shows value out of max.
#include <cstdint>

#include "uikit/ui_component.h"

namespace hearth::uikit {

class UiProgressBar : public UiComponent {
 public:
  double value() const { return value_; }
  void set_value(double value) { value_ = value; }
  double max() const { return max_; }
  void set_max(double max) { max_ = max; }
  // The filled part, kept within [0, 1]; an empty or negative max shows an empty bar.
  double ratio() const;
  // The track behind the bar and the bar itself (0xRRGGBBAA); the bar grows from the left.
  std::uint32_t back_color() const { return back_color_; }
  void set_back_color(std::uint32_t color) { back_color_ = color; }
  std::uint32_t bar_color() const { return bar_color_; }
  void set_bar_color(std::uint32_t color) { bar_color_ = color; }

 private:
  double value_ = 0;
  double max_ = 100;
  std::uint32_t back_color_ = 0x00000080;
  std::uint32_t bar_color_ = 0x4CAF50FF;
};

}  // namespace hearth::uikit

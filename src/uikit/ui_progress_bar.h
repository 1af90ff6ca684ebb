#pragma once
// A bar that shows value out of max.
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

 private:
  double value_ = 0;
  double max_ = 100;
};

}  // namespace hearth::uikit

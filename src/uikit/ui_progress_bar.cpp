/*
 * Works out the filled share of the bar, so 150 out of 100 gives 1.
 */
#include "uikit/ui_progress_bar.h"

#include <algorithm>

namespace hearth::uikit {

double UiProgressBar::ratio() const {
  // Negated so that a NaN max also gives 0.
  if (!(max_ > 0)) return 0;
  return std::clamp(value_ / max_, 0.0, 1.0);
}

}  // namespace hearth::uikit

#include "host/app/quality_change_event_args.h"

#include <utility>

namespace hearth {

QualityChangeEventArgs& QualityChangeEventArgs::Fill() {
  return *this;
}

// Nothing to reset: the fields keep their values until the next Fill.
void QualityChangeEventArgs::Clear() {}

}  // namespace hearth

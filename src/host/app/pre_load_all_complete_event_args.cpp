#include "host/app/pre_load_all_complete_event_args.h"

#include <utility>

namespace hearth {

PreLoadAllCompleteEventArgs& PreLoadAllCompleteEventArgs::Fill() {
  return *this;
}

// Nothing to reset: the fields keep their values until the next Fill.
void PreLoadAllCompleteEventArgs::Clear() {}

}  // namespace hearth

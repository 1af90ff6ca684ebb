/*
 * Ends a loan by changing its box's kind from borrowed to dead.
 */
#include "lua/platform/scoped_borrow.h"

namespace hearth::lua::platform {

void EndLoan(detail::Box* box) {
  if (box != nullptr && box->kind == detail::BoxKind::kBorrowed) {
    box->kind = detail::BoxKind::kDead;
  }
}

}  // namespace hearth::lua::platform

/*
 * In debug builds, reports an unbalanced Lua stack on stderr and aborts the process.
 */
#include "lua/stack_guard.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace hearth::lua {

#ifndef NDEBUG
void StackGuard::Fail(int expected, int actual) {
  fmt::print(stderr, "Lua stack unbalanced: expected depth {}, found {}\n", expected, actual);
  std::abort();
}
#endif

}  // namespace hearth::lua

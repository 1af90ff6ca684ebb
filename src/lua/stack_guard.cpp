#include "lua/stack_guard.h"

#include <cstdio>
#include <cstdlib>

namespace hearth::lua {

#ifndef NDEBUG
namespace {
constexpr const char* kUnbalancedStack = "Lua stack unbalanced: expected depth %d, found %d\n";
}

void StackGuard::Fail(int expected, int actual) {
  std::fprintf(stderr, kUnbalancedStack, expected, actual);
  std::abort();
}
#endif

}  // namespace hearth::lua

#pragma once
// Debug-build check that a scope leaves the Lua stack as deep as it found it (plus an expected
// change). A slip aborts with the depths; release builds compile the guard away.
#include <exception>

#include "lua/lua_api.h"

namespace hearth::lua {

class StackGuard {
 public:
#ifndef NDEBUG
  explicit StackGuard(lua_State* L, int delta = 0)
      : L_(L), expected_(lua_gettop(L) + delta), exceptions_(std::uncaught_exceptions()) {}
  ~StackGuard() {
    // A scope left by an exception is checked by whoever restores the stack.
    if (std::uncaught_exceptions() != exceptions_) return;
    const int actual = lua_gettop(L_);
    if (actual != expected_) Fail(expected_, actual);
  }
#else
  explicit StackGuard(lua_State*, int = 0) {}
#endif
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
#ifndef NDEBUG
  [[noreturn]] static void Fail(int expected, int actual);
  lua_State* L_;
  int expected_;
  int exceptions_;
#endif
};

// Restores the stack top on scope exit, whether the scope ends normally or by an exception.
class StackRestore {
 public:
  explicit StackRestore(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackRestore() { lua_settop(L_, top_); }
  StackRestore(const StackRestore&) = delete;
  StackRestore& operator=(const StackRestore&) = delete;
  int top() const { return top_; }

 private:
  lua_State* L_;
  int top_;
};

}  // namespace hearth::lua

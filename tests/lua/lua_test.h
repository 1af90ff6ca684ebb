#pragma once
// A fresh Lua state per test and helpers to run snippets and read their errors.
#include <gtest/gtest.h>

#include <string>

#include "lua/lua_bridge.h"

namespace hearth::lua {

class LuaTest : public ::testing::Test {
 protected:
  // Runs `code` under the chunk name "test"; returns "" or the Lua error message.
  std::string ErrorOf(const std::string& code) {
    try {
      state.Run<void>(code, "=test");
    } catch (const Error& e) {
      return e.what();
    }
    return "";
  }
  template <class R>
  R Eval(const std::string& code) {
    return state.Run<R>(code, "=test");
  }
  void Exec(const std::string& code) { state.Run<void>(code, "=test"); }

  State state;
};

}  // namespace hearth::lua

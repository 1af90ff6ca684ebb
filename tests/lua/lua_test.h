#pragma once
// A fresh Lua state per test and helpers to run snippets and read their errors.
#include <gtest/gtest.h>

#include <string>

#include "lua/lua_bridge.h"
#include "support/lua_snippets.h"

namespace hearth::lua {

class LuaTest : public ::testing::Test {
 protected:
  // Runs `code` under the chunk name "test"; returns "" or the Lua error message.
  std::string ErrorOf(const std::string& code) { return hearth::testing::LuaErrorOf(state, code); }
  template <class R>
  R Eval(const std::string& code) {
    return hearth::testing::EvalLua<R>(state, code);
  }
  void Exec(const std::string& code) { hearth::testing::ExecLua(state, code); }

  State state;
  // The depth of a fresh state's stack (it keeps the message handler at the bottom): what every
  // call leaves behind.
  const int base_top = lua_gettop(state.get());
};

}  // namespace hearth::lua

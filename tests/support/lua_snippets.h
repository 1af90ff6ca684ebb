#pragma once
// Lua snippets run the way every Lua-facing test runs them: under the chunk name "test", so
// messages read "test:1: ...", with errors returned as text instead of thrown.
#include <string>

#include "lua/lua_bridge.h"

namespace hearth::testing {

inline constexpr const char* kSnippetChunk = "=test";

inline void ExecLua(lua::State& state, const std::string& code) {
  state.Run<void>(code, kSnippetChunk);
}

template <class R>
R EvalLua(lua::State& state, const std::string& code) {
  return state.Run<R>(code, kSnippetChunk);
}

// "" when `code` runs, otherwise the Lua error message.
inline std::string LuaErrorOf(lua::State& state, const std::string& code) {
  try {
    ExecLua(state, code);
  } catch (const lua::Error& e) {
    return e.what();
  }
  return "";
}

}  // namespace hearth::testing

#pragma once
// Host tests that speak Lua: boots the start scene (HostFixture) and runs snippets through the
// host's own Lua state, the one every game script sees.
#include <string>

#include "host/luahost/lua_component.h"
#include "lua/lua_bridge.h"
#include "support/host_fixture.h"
#include "support/lua_snippets.h"

namespace hearth::testing {

class ScriptTest : public HostFixture {
 protected:
  lua::State& L() { return *ClientApp::Component<LuaComponent>()->Env(); }

  template <class R>
  R Eval(const std::string& code) {
    return EvalLua<R>(L(), code);
  }
  void Exec(const std::string& code) { ExecLua(L(), code); }
  // "" when the snippet runs, otherwise the Lua error message.
  std::string ErrorOf(const std::string& code) { return LuaErrorOf(L(), code); }
};

// One Lua snippet and what it returns, as text.
struct Snippet {
  const char* code;
  std::string expected;
};

}  // namespace hearth::testing

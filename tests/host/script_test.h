#pragma once
// Host tests that speak Lua: boots the start scene (HostFixture) and runs snippets through the
// host's own Lua state, the one every game script sees.
#include <string>

#include "host/luahost/lua_component.h"
#include "lua/lua_bridge.h"
#include "support/host_fixture.h"

namespace hearth::testing {

class ScriptTest : public HostFixture {
 protected:
  lua::State& L() { return *ClientApp::Component<LuaComponent>()->Env(); }

  template <class R>
  R Eval(const std::string& code) {
    return L().Run<R>(code, "=test");
  }
  void Exec(const std::string& code) { L().Run<void>(code, "=test"); }
  // "" when the snippet runs, otherwise the Lua error message.
  std::string ErrorOf(const std::string& code) {
    try {
      Exec(code);
    } catch (const lua::Error& e) {
      return e.what();
    }
    return "";
  }
};

// One Lua snippet and what it returns, as text.
struct Snippet {
  const char* code;
  std::string expected;
};

}  // namespace hearth::testing

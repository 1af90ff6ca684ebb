#pragma once
// Host tests that speak Lua: boots the start scene (HostFixture) and runs snippets through the
// host's own Lua state, the one every game script sees.
#include <string>

#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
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

  // Stores a game script under its module name (dots become folders), as the preload does.
  void AddGameScript(const std::string& fn, const std::string& code) {
    ClientApp::Component<LuaComponent>()->AddScripts(
        AssetUtility::GetLuaScriptsPath(ModulePath(fn)), engine::Bytes(code.begin(), code.end()));
  }
  static std::string ModulePath(std::string fn) {
    for (char& c : fn) {
      if (c == '.') c = '/';
    }
    return fn;
  }
};

// One Lua snippet and what it returns, as text.
struct Snippet {
  const char* code;
  std::string expected;
};

}  // namespace hearth::testing

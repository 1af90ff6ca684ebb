#pragma once
// Host tests that speak Lua: boots the start scene (HostFixture) and runs snippets through the
// host's own Lua state, the one every game script sees.
#include <filesystem>
#include <fstream>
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
  // The game's ./Lua as `hearth --watch` watches it in the development entrance: a real folder
  // of the test's directory, written as an editor saves a file.
  static constexpr const char* kWatchedPrefix = "Assets/Game/BuildResources/Lua/";
  std::filesystem::path WatchedFolder() const { return dir_.path() / "Lua"; }
  void WriteWatched(const std::string& file, const std::string& text) const {
    const std::filesystem::path path = WatchedFolder() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Writes the script `file` ("game/hero.bytes"), stores it under its key and has the Lua host
  // watch the folder from now on; false when it cannot watch.
  bool StartWatching(const std::string& file, const std::string& text) {
    WriteWatched(file, text);
    LuaComponent* lua = ClientApp::Get<LuaComponent>();
    lua->AddScripts(kWatchedPrefix + file, engine::Bytes(text.begin(), text.end()));
    return lua->WatchScripts(WatchedFolder(), kWatchedPrefix);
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

#pragma once
// A private environment for one script-bound object (window, entity, scene): a table whose
// missing keys fall back to the globals, whose "self" is the host object, and in which the
// object's script runs, so objects running the same script share nothing but real globals.
#include <string>
#include <string_view>
#include <utility>

#include "engine/bytes.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/state.h"
#include "lua/table.h"

namespace hearth {

class ScriptEnvironment {
 public:
  // Binds to the chunk `chunk` (nullptr: the script is not in the store) of module `fn`, with
  // `self` under "self". A fresh table replaces any earlier one. A missing script or a script
  // error is thrown as lua::Error after the new table is in place (it then holds what the chunk
  // defined before failing, or only "self").
  template <class Self>
  void Bind(lua::State& state, const engine::Bytes* chunk, const std::string& fn, Self&& self) {
    Release();
    lua::Table env = state.NewTable();
    {
      lua::Table meta = state.NewTable();
      meta.RawSet("__index", state.Globals());
      env.SetMetatable(meta);
    }  // the environment keeps its metatable alive; the host holds only the environment
    env.RawSet("self", std::forward<Self>(self));
    scriptEnv = env;
    if (chunk == nullptr) throw lua::Error(std::string(kMissingScript) + fn);
    state.Run<void>(*chunk, "@" + fn, &scriptEnv);
  }

  // The function stored under `key` (found through the globals when the script defines none)
  // as a callback; empty when absent or not a function.
  template <class Signature>
  lua::Function<Signature> Fetch(std::string_view key) const {
    if (!scriptEnv.valid()) return {};
    lua::Value value = scriptEnv.Get(key);
    if (value.type() != LUA_TFUNCTION) return {};
    return lua::Function<Signature>(value.ref());
  }

  void Release() { scriptEnv = lua::Table(); }
  bool bound() const { return scriptEnv.valid(); }
  const lua::Table& table() const { return scriptEnv; }

  static constexpr std::string_view kMissingScript = "script not found in the script store: ";

 private:
  lua::Table scriptEnv;
};

}  // namespace hearth

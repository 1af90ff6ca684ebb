/*
 * Exposes LuaComponent to Lua as a single class. RegisterLuaComponentScript builds one lua::Class
 * and hands it by reference to three helpers, which add the store, start and event methods to it,
 * then enters the component under "Lua" in the script-side ClientApp. Methods bind straight to
 * member functions, except the two store lookups, whose pointer results pass through Stored first.
 */
#include <optional>

#include "host/app/client_app_lua.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/luahost_lua.h"
#include "lua/class.h"

namespace hearth {

namespace {
using L = LuaComponent;

// Turns a store lookup into a value that owns its bytes, so the result doesn't depend on the store
// entry staying put. A missing script becomes nullopt, while a stored script of zero bytes still
// comes back as a value.
std::optional<engine::Bytes> Stored(const engine::Bytes* bytes) {
  if (bytes == nullptr) return std::nullopt;
  return *bytes;
}

void RegisterStore(lua::Class<L>& cls) {
  cls.Property(
         "Env",
         [](const L& lua) { return lua.Env() != nullptr ? lua.Env()->Globals() : lua::Table(); },
         "the environment's global table")
      .Method("AddScripts", &L::AddScripts, {"AssetName", "bytes"},
              "stores a plain script under its full asset name")
      .Method(
          "GetScripts",
          [](const L& lua, const std::string& fn) { return Stored(lua.GetScripts(fn)); }, {"fn"},
          "the game script of module fn (\"a.b\" is a/b.bytes), or nil")
      .Method(
          "GetLaunchScripts",
          [](const L& lua, const std::string& fn) { return Stored(lua.GetLaunchScripts(fn)); },
          {"fn"}, "the launch script of module fn, or nil");
}

// A loader has to be added before the matching start call, since that call requires its module
// through it.
void RegisterStart(lua::Class<L>& cls) {
  cls.Method("InitLua", &L::InitLua, "adds the game-script loader to require")
      .Method("InitLaunchLua", &L::InitLaunchLua, "adds the launch-script loader to require")
      .Method("StartLua", &L::StartLua, {"fileName"},
              "requires the module and picks up OnLogMessageReceived")
      .Method("StartLaunchLua", &L::StartLaunchLua, {"fileName"}, "requires the module");
}

void RegisterEvents(lua::Class<L>& cls) {
  cls.Method("Subscribe", &L::Subscribe, {"EventID", "handler(userData)"},
             "once per function; the latest runs first")
      .Method("UnSubscribe", &L::UnSubscribe, {"EventID", "handler"}, "removes that function")
      .Method("Fire", &L::Fire, {"EventId", "UserData"},
              "delivered to the subscribers at the event bus's next update, never during the call");
}
}  // namespace

void RegisterLuaComponentScript(lua::State& state, engine::Engine&) {
  lua::Class<L> cls(state, "LuaComponent",
                    "The Lua host: script store, loaders, main script and script events");
  cls.Base<framework::FrameworkComponent>()
      .Field("m_LastOperationElapse", &L::m_LastOperationElapse,
             "real seconds since the last full garbage collection")
      .Field("m_UnloadUnusedAssetsInterval", &L::m_UnloadUnusedAssetsInterval,
             "seconds between two full garbage collections");
  RegisterStore(cls);
  RegisterStart(cls);
  RegisterEvents(cls);
  // The same "Lua" name is declared for this component in RegisterLuahostComponents; keep the two
  // alike.
  RegisterClientAppEntry<LuaComponent>(state, "Lua", "the Lua host (LuaComponent)");
}

}  // namespace hearth

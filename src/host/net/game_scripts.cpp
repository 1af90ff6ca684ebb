/*
 * Finds the Lua state through the LuaComponent on each call and caches nothing.
 */
#include "host/net/game_scripts.h"

#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"

namespace hearth {

const lua::State* GameScripts() {
  const LuaComponent* lua = ClientApp::Get<LuaComponent>();
  return lua != nullptr ? lua->Env() : nullptr;
}

}  // namespace hearth

/*
 * Fills one Lua state with the script interface: the shared libraries first, then whatever each
 * installed subsystem adds, in the order ClientApp::Subsystems gives.
 */
#include "host/luahost/script_api.h"

#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "lua/platform/platform_api.h"
#include "lua/rapidjson_module.h"
#include "lua/skeleton/skeleton_lua.h"
#include "lua/state.h"
#include "lua/tween/tween_lua.h"
#include "lua/uikit/uikit_lua.h"

namespace hearth {

void RegisterScriptApi(lua::State& state, engine::Engine& engine) {
  lua::platform::Register(state, engine);
  lua::uikit::Register(state, engine);
  lua::tween::Register(state, engine);
  lua::skeleton::Register(state, engine);
  lua::OpenRapidJson(state);
  for (const Subsystem* subsystem : ClientApp::Subsystems()) {
    // A subsystem may leave this callback null when it has nothing for scripts.
    if (subsystem->register_script_api != nullptr) subsystem->register_script_api(state, engine);
  }
}

}  // namespace hearth

/*
 * Describes WebRequestEventRegister to Lua with Behaviour as its base and adds no members of its
 * own; EventOf is not offered to scripts here.
 */
#include "host/services/services_lua.h"
#include "host/services/web_request_event_register.h"
#include "lua/class.h"

namespace hearth {

void RegisterWebRequestEventRegisterScript(lua::State& state, engine::Engine&) {
  lua::Class<WebRequestEventRegister>(
      state, "WebRequestEventRegister",
      "Calls the WebRequestEvent in a web request's user data on its start, success and failure")
      .Base<engine::Behaviour>();
}

}  // namespace hearth

/*
 * Lets scripts build a WebRequestEvent and set its three callbacks. One that is never set stays an
 * empty std::function, which the handlers in WebRequestEventRegister test for before calling.
 */
#include "host/services/services_lua.h"
#include "host/services/web_request_event.h"
#include "lua/class.h"

namespace hearth {

void RegisterWebRequestEventScript(lua::State& state, engine::Engine&) {
  using T = WebRequestEvent;
  lua::Class<T>(state, "WebRequestEvent",
                "Callbacks of one web request: pass it as the request's user data")
      .Constructor<>()
      .Field("OnStart", &T::OnStart, "function(SerialId) or nil")
      .Field("OnSuccess", &T::OnSuccess, "function(SerialId, bytes) or nil")
      .Field("OnFailure", &T::OnFailure, "function(SerialId, errorMsg) or nil");
}

}  // namespace hearth

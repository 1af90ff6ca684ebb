/*
 * Registers the Lua classes of the three event arguments that report a web request's start,
 * success and failure, so that listeners in scripts can work with them.
 */
#include "framework/http/web_request_events.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterWebRequestEventArgs(lua::State& state, engine::Engine&) {
  EventArgsClass<framework::WebRequestStartEventArgs>(state, "WebRequestStartEventArgs",
                                                      "A web request has started");
  using Success = framework::WebRequestSuccessEventArgs;
  // Only this class adds a method of its own to what EventArgsClass sets up: the response body.
  EventArgsClass<Success>(state, "WebRequestSuccessEventArgs",
                          "A web request has finished with a status below 400")
      .Method("GetWebResponseBytes", &Success::GetWebResponseBytes, "the response body, a string");
  EventArgsClass<framework::WebRequestFailureEventArgs>(
      state, "WebRequestFailureEventArgs",
      "A web request has failed (network, timeout, HTTP status 400 and up)");
}

}  // namespace hearth::lua::platform

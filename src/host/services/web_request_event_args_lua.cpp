/*
 * Describes the three web-request event argument classes to Lua through the shared EventArgsClass
 * helper. Each carries the serial id, address and user data, so a script can match a start with
 * the success or failure that follows; success adds the response body and failure the error text.
 */
#include "framework/http/web_request_failure_event_args.h"
#include "framework/http/web_request_start_event_args.h"
#include "framework/http/web_request_success_event_args.h"
#include "host/app/event_args_lua.h"
#include "host/services/services_lua.h"

namespace hearth {

void RegisterWebRequestEventArgsScript(lua::State& state, engine::Engine&) {
  using Start = framework::WebRequestStartEventArgs;
  EventArgsClass<Start>(state, "WebRequestStartEventArgs", "A web request has started")
      .Field("SerialId", &Start::SerialId, "the request's serial id")
      .Field("WebRequestUri", &Start::WebRequestUri, "the address asked for")
      .Field("UserData", &Start::UserData, "the value given with the request");
  using Success = framework::WebRequestSuccessEventArgs;
  EventArgsClass<Success>(state, "WebRequestSuccessEventArgs",
                          "A web request has finished with a status below 400")
      .Field("SerialId", &Success::SerialId, "the request's serial id")
      .Field("WebRequestUri", &Success::WebRequestUri, "the address asked for")
      .Field("UserData", &Success::UserData, "the value given with the request")
      .Method("GetWebResponseBytes", &Success::GetWebResponseBytes, "the response body, a string");
  using Failure = framework::WebRequestFailureEventArgs;
  // An answer with HTTP status 404 is reported through this class, not as a success, and so is a
  // request that got no answer at all; ErrorMessage therefore holds a status only in the first
  // case.
  EventArgsClass<Failure>(state, "WebRequestFailureEventArgs",
                          "A web request has failed (network, timeout, HTTP status 400 and up)")
      .Field("SerialId", &Failure::SerialId, "the request's serial id")
      .Field("WebRequestUri", &Failure::WebRequestUri, "the address asked for")
      .Field("ErrorMessage", &Failure::ErrorMessage, "why, with the HTTP status when there was one")
      .Field("UserData", &Failure::UserData, "the value given with the request");
}

}  // namespace hearth

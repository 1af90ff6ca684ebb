/*
 * Connects the web-request events on the framework's event bus to the callbacks carried in a
 * request's user data. Start subscribes three file-local handlers; each casts the arguments to its
 * event's class, gets the WebRequestEvent from EventOf and calls the matching function if it is
 * set. The handlers keep no state and need no component instance.
 */
#include "host/services/web_request_event_register.h"

#include "engine/engine.h"
#include "framework/core/event_component.h"
#include "framework/http/web_request_events.h"
#include "lua/lua_bridge.h"
#include "lua/value.h"

namespace hearth {

namespace {
// Fixed handler identities: a second register (or a second start) cannot subscribe twice.
const char kSuccessKey = 0;
// Identity comes from the address, not the value: the keys all hold 0 but are separate objects, so
// each handler has its own.
const char kFailureKey = 0;
const char kStartKey = 0;

void OnSuccess(engine::Object*, framework::GameEventArgs& args) {
  // The cast holds because Start subscribes this handler under the success event's id alone; the
  // other two handlers rely on the same pairing.
  auto& success = static_cast<framework::WebRequestSuccessEventArgs&>(args);
  // The local shared_ptr keeps the callbacks alive while one of them runs.
  const auto event = WebRequestEventRegister::EventOf(success.UserData);
  if (event && event->OnSuccess) event->OnSuccess(success.SerialId, success.WebResponseBytes);
}

void OnFailure(engine::Object*, framework::GameEventArgs& args) {
  auto& failure = static_cast<framework::WebRequestFailureEventArgs&>(args);
  const auto event = WebRequestEventRegister::EventOf(failure.UserData);
  if (event && event->OnFailure) event->OnFailure(failure.SerialId, failure.ErrorMessage);
}

void OnStart(engine::Object*, framework::GameEventArgs& args) {
  auto& start = static_cast<framework::WebRequestStartEventArgs&>(args);
  const auto event = WebRequestEventRegister::EventOf(start.UserData);
  if (event && event->OnStart) event->OnStart(start.SerialId);
}
}  // namespace

std::shared_ptr<WebRequestEvent> WebRequestEventRegister::EventOf(const std::any& userData) {
  // Given a pointer, any_cast returns null on a type mismatch instead of throwing, so other user
  // data falls through to the next test.
  if (const auto* held = std::any_cast<std::shared_ptr<WebRequestEvent>>(&userData)) return *held;
  // A script's user data reaches the manager as a Lua value.
  if (const auto* value = std::any_cast<lua::Value>(&userData)) {
    if (value->Is<std::shared_ptr<WebRequestEvent>>()) {
      return value->As<std::shared_ptr<WebRequestEvent>>();
    }
  }
  return nullptr;
}

void WebRequestEventRegister::Start() {
  auto* bus = framework::GetComponent<framework::EventComponent>(engine());
  if (bus == nullptr) {
    engine().log().Warning("WebRequestEventRegister: no event bus to subscribe to");
    return;
  }
  bus->Subscribe(framework::WebRequestSuccessEventArgs::EventId(),
                 framework::EventHandler(&OnSuccess, &kSuccessKey));
  bus->Subscribe(framework::WebRequestFailureEventArgs::EventId(),
                 framework::EventHandler(&OnFailure, &kFailureKey));
  bus->Subscribe(framework::WebRequestStartEventArgs::EventId(),
                 framework::EventHandler(&OnStart, &kStartKey));
}

}  // namespace hearth

#pragma once
// Turns the web-request manager's events into per-request callbacks: before its first frame it
// subscribes to the success, failure and start events, and calls the WebRequestEvent found in a
// request's user data (held by C++ or by a script). Requests with other user data are ignored.
#include <any>
#include <memory>

#include "engine/component.h"
#include "host/services/web_request_event.h"

namespace hearth {

class WebRequestEventRegister final : public engine::Behaviour {
 public:
  explicit WebRequestEventRegister(engine::SceneObject& owner) : Behaviour(owner) {}

  // The WebRequestEvent a request's user data carries, or nullptr.
  static std::shared_ptr<WebRequestEvent> EventOf(const std::any& userData);

  void Start() override;
};

}  // namespace hearth

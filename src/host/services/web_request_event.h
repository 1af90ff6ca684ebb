#pragma once
// Per-request callbacks for the web-request manager: a caller puts one of these in a request's
// user data, and WebRequestEventRegister calls the functions that are set.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/bytes.h"

namespace hearth {

using WebRequestExtensionStart = std::function<void(std::int32_t SerialId)>;
using WebRequestExtensionSuccess =
    std::function<void(std::int32_t SerialId, const engine::Bytes& bytes)>;
using WebRequestExtensionFailure =
    std::function<void(std::int32_t SerialId, const std::string& errorMsg)>;

class WebRequestEvent {
 public:
  WebRequestEvent() = default;

  WebRequestExtensionStart OnStart;
  WebRequestExtensionSuccess OnSuccess;
  WebRequestExtensionFailure OnFailure;
};

}  // namespace hearth

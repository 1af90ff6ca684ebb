#pragma once
// The web-request manager's events: a request has started, succeeded (status below 400) or
// failed (network, timeout or status 400 and up).
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/bytes.h"
#include "framework/core/event_args.h"

namespace hearth::framework {

// A web request has left the queue and started.
class WebRequestStartEventArgs final : public EventArgs<WebRequestStartEventArgs> {
 public:
  std::int32_t SerialId{0};
  std::string WebRequestUri;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SerialId, "SerialId", "the request's serial id"),
                      Field(&Self::WebRequestUri, "WebRequestUri", "the address asked for"),
                      Field(&Self::UserData, "UserData", "the value given with the request")};
  }
};

// A web request has finished with a response of status below 400. Scripts read the body through
// GetWebResponseBytes, not as a field.
class WebRequestSuccessEventArgs final : public EventArgs<WebRequestSuccessEventArgs> {
 public:
  std::int32_t SerialId{0};
  std::string WebRequestUri;
  engine::Bytes WebResponseBytes;
  std::any UserData;

  const engine::Bytes& GetWebResponseBytes() const { return WebResponseBytes; }

  static auto Fields() {
    return std::tuple{Field(&Self::SerialId, "SerialId", "the request's serial id"),
                      Field(&Self::WebRequestUri, "WebRequestUri", "the address asked for"),
                      Field(&Self::WebResponseBytes),
                      Field(&Self::UserData, "UserData", "the value given with the request")};
  }
};

// A web request has failed (network, timeout or HTTP status 400 and up).
class WebRequestFailureEventArgs final : public EventArgs<WebRequestFailureEventArgs> {
 public:
  std::int32_t SerialId{0};
  std::string WebRequestUri;
  std::string ErrorMessage;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::SerialId, "SerialId", "the request's serial id"),
        Field(&Self::WebRequestUri, "WebRequestUri", "the address asked for"),
        Field(&Self::ErrorMessage, "ErrorMessage", "why, with the HTTP status when there was one"),
        Field(&Self::UserData, "UserData", "the value given with the request")};
  }
};

}  // namespace hearth::framework

#pragma once
// The web-request manager's events: a request has started, succeeded (status below 400) or
// failed (network, timeout or status 400 and up). Each is its own class, with its own id.
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/bytes.h"
#include "framework/core/event_args.h"

namespace hearth::framework {

// The fields every web-request event has, around those of its own.
template <class Event>
class WebRequestEventArgs : public EventArgs<Event> {
 public:
  std::int32_t SerialId{0};
  std::string WebRequestUri;
  std::any UserData;

  // The shared fields with an event's own ones in their place.
  template <class... Own>
  static auto FieldsAround(Own... own) {
    return std::tuple{
        EventArgs<Event>::Field(&Event::SerialId, "SerialId", "the request's serial id"),
        EventArgs<Event>::Field(&Event::WebRequestUri, "WebRequestUri", "the address asked for"),
        own...,
        EventArgs<Event>::Field(&Event::UserData, "UserData", "the value given with the request")};
  }
};

// A web request has left the queue and started.
class WebRequestStartEventArgs final : public WebRequestEventArgs<WebRequestStartEventArgs> {
 public:
  static auto Fields() { return FieldsAround(); }
};

// A web request has finished with a response of status below 400. Scripts read the body through
// GetWebResponseBytes, not as a field.
class WebRequestSuccessEventArgs final : public WebRequestEventArgs<WebRequestSuccessEventArgs> {
 public:
  engine::Bytes WebResponseBytes;

  const engine::Bytes& GetWebResponseBytes() const { return WebResponseBytes; }

  static auto Fields() { return FieldsAround(Field(&Self::WebResponseBytes)); }
};

// A web request has failed (network, timeout or HTTP status 400 and up).
class WebRequestFailureEventArgs final : public WebRequestEventArgs<WebRequestFailureEventArgs> {
 public:
  std::string ErrorMessage;

  static auto Fields() {
    return FieldsAround(
        Field(&Self::ErrorMessage, "ErrorMessage", "why, with the HTTP status when there was one"));
  }
};

}  // namespace hearth::framework

#pragma once
// What one HTTP transfer asks for: method, address, body, headers and the limits that keep a
// slow or hostile server from holding it (or our memory) without bound.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/bytes.h"

namespace hearth::framework {

enum class HttpMethod { Get, Head, Post };

// A manager's timeout setting, in seconds as scripts give it, as a request's milliseconds.
inline std::chrono::milliseconds SecondsToMilliseconds(float seconds) {
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0f));
}

struct HttpRequest {
  std::string url;
  HttpMethod method = HttpMethod::Get;
  engine::Bytes body;                // sent with Post
  std::vector<std::string> headers;  // "Name: value"
  // The whole transfer; zero means no limit (a stall is still caught by the stall limit).
  std::chrono::milliseconds timeout{0};
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(15)};
  // Fails the transfer when no byte at all arrives for this long; zero turns it off.
  std::chrono::milliseconds stall_timeout{std::chrono::seconds(30)};
  // Bodies kept in memory stop with an error past this size; zero means no limit.
  std::size_t max_body_bytes = 0;
  // Sent as "Range: bytes=<range>" when set: "<first>-" or "<first>-<last>".
  std::optional<std::string> range;
};

}  // namespace hearth::framework

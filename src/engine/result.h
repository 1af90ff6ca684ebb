#pragma once
// The one way the framework and the host say "this failed, and here is why": a Result holds the
// value or the reason, a sentence fit for a log line or a box. Exceptions stay for programming
// errors and for the script boundary.
#include <string>
#include <utility>

#include <fmt/format.h>
#include <tl/expected.hpp>

namespace hearth {

template <class T = void>
using Result = tl::expected<T, std::string>;

// The failed side of a Result: `return Fail("cannot open {}: {}", path, why);`.
inline tl::unexpected<std::string> Fail(std::string reason) {
  return tl::unexpected<std::string>(std::move(reason));
}
template <class A0, class... Args>
tl::unexpected<std::string> Fail(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args) {
  return tl::unexpected<std::string>(
      fmt::format(format, std::forward<A0>(a0), std::forward<Args>(args)...));
}

// The success of a Result<void>.
inline Result<> Ok() { return {}; }

}  // namespace hearth

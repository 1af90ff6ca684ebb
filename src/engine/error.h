#pragma once
// The base of the project's exceptions: a message given whole or formatted where it is raised,
// `throw FileError("cannot read {}: {}", path, reason)`. Derived errors inherit the constructors.
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace hearth {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
  explicit Error(const char* what) : std::runtime_error(what) {}
  template <class A0, class... Args>
  Error(fmt::format_string<A0, Args...> format, A0&& a0, Args&&... args)
      : std::runtime_error(fmt::format(format, std::forward<A0>(a0), std::forward<Args>(args)...)) {}
};

}  // namespace hearth

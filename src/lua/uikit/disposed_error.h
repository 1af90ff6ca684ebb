#pragma once
// Thrown when a script uses a toolkit object that its container has disposed or let go.
#include <stdexcept>
#include <string>

namespace hearth::lua::uikit {

class DisposedError : public std::runtime_error {
 public:
  explicit DisposedError(const std::string& class_name);
};

}  // namespace hearth::lua::uikit

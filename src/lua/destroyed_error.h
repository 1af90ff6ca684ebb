#pragma once
// Thrown when a script uses a host object whose engine object has been destroyed.
#include <stdexcept>
#include <string>

namespace hearth::lua {

class DestroyedError : public std::runtime_error {
 public:
  explicit DestroyedError(const std::string& class_name);
};

}  // namespace hearth::lua

#pragma once
// Thrown when a script uses a host object whose engine object has been destroyed.
#include <string>

#include "engine/error.h"

namespace hearth::lua {

class DestroyedError : public hearth::Error {
 public:
  explicit DestroyedError(const std::string& class_name);
};

}  // namespace hearth::lua

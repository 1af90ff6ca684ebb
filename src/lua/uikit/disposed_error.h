#pragma once
// Thrown when a script uses a toolkit object that its container has disposed or let go.
#include <string>

#include "engine/error.h"

namespace hearth::lua::uikit {

class DisposedError : public hearth::Error {
 public:
  explicit DisposedError(const std::string& class_name);
};

}  // namespace hearth::lua::uikit

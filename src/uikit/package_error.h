#pragma once
// Thrown when a package description cannot be used; the message names the package and field.
#include <string>

#include "engine/error.h"

namespace hearth::uikit {

class PackageError : public Error {
 public:
  using Error::Error;
};

}  // namespace hearth::uikit

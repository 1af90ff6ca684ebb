#pragma once
// Thrown when a package description cannot be used; the message names the package and field.
#include <stdexcept>
#include <string>

namespace hearth::uikit {

class PackageError : public std::runtime_error {
 public:
  explicit PackageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace hearth::uikit

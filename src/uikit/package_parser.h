#pragma once
// Reads a package description (JSON, see docs/uikit-packages.md) into a package. Anything
// malformed throws PackageError naming the field, e.g. "items[2].children[0].width".
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "uikit/ui_package.h"

namespace hearth::uikit {

class PackageParser {
 public:
  // Deeper object nesting than this is rejected rather than followed.
  static constexpr int kMaxDepth = 64;

  static std::unique_ptr<UiPackage> Parse(std::span<const std::uint8_t> bytes,
                                          const std::string& source);
};

}  // namespace hearth::uikit

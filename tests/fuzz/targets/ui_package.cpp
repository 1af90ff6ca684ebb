// UI package descriptions (JSON): items, their objects and children, read into a package.
#include "fuzz_target.h"
#include "uikit/package_error.h"
#include "uikit/package_parser.h"

HEARTH_FUZZ_TARGET(ui_package) {
  const std::string source = "Assets/Game/BuildResources/UI/Fuzz_fui.bytes";
  try {
    hearth::uikit::PackageParser::Parse(input, source);
  } catch (const hearth::uikit::PackageError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
}

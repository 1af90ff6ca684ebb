// The content server's version file, GameResourceVersion_<tag>_<ver>.cfg (JSON), as the
// updatable-mode procedure reads it.
#include "fuzz_target.h"
#include "host/startup/resource_version_info.h"

HEARTH_FUZZ_TARGET(version_file) {
  const std::string source = "http://127.0.0.1/GameResourceVersion_and_1_0_0.cfg";
  try {
    hearth::ResourceVersionInfo::Parse(hearth::fuzz::Text(input), source);
  } catch (const hearth::VersionFileError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
}

#pragma once
// The version file of one application version, as the content server publishes it: the resource
// version the local version list must match, the list's lengths and hashes, the download prefix
// and the application-update offer. A plain record; Parse reads it from the file's JSON text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/error.h"

namespace hearth {

// A version file that is not JSON, not an object, or has a member of the wrong type; the message
// names the file and the member.
class VersionFileError : public Error {
 public:
  using Error::Error;
};

class ResourceVersionInfo {
 public:
  std::string LatestGameVersion;
  std::int32_t InternalResourceVersion = 0;
  std::int32_t VersionListLength = 0;
  std::int32_t VersionListHashCode = 0;
  std::int32_t VersionListZipLength = 0;
  std::int32_t VersionListZipHashCode = 0;
  std::string UpdateUrl;
  std::string AppUpdateUrl;
  bool ForceUpdateApp = false;

  // The version file of the last successful version check, or null; scripts read it as
  // ClientApp.resourceVersionInfo.
  static std::shared_ptr<ResourceVersionInfo> Current;

  // Reads the members by name; absent members keep their defaults and other members are skipped,
  // so a server may add members without breaking older clients. Throws VersionFileError.
  static ResourceVersionInfo Parse(std::string_view json, const std::string& source);
};

}  // namespace hearth

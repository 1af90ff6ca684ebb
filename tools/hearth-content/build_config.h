#pragma once
// The content build's settings, read from a small JSON file (comments allowed): the script
// container's header name and key text, the platforms and application version the version files
// are for, the signing key file and the server addresses. The key text is a secret: nothing here
// prints it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/error.h"

namespace hearth::tools {

// An unreadable or malformed config; the message names the file and the field.
class BuildError : public Error {
 public:
  using Error::Error;
};

struct BuildConfig {
  std::string headerName;
  std::string keyText;
  std::vector<std::string> platforms;  // "and" / "ios" (the version-file tags)
  std::string appVersion;
  std::filesystem::path signingKeyFile;  // resolved against the config file's folder
  std::string updateUrl;
  std::string appUpdateUrl;
  bool forceUpdateApp = false;
  std::string latestGameVersion;                     // defaults to appVersion
  std::optional<int> internalResourceVersion;        // absent: taken from the previous build
  std::optional<std::uint64_t> versionListSequence;  // absent: see ContentBuilder::ListSequence
  bool debug = false;                                // version files named for development builds
  std::vector<std::string> preload;  // extra name prefixes under BuildResources to preload

  // Throws BuildError.
  static BuildConfig Load(const std::filesystem::path& file);
  static BuildConfig Parse(const std::string& json, const std::string& source,
                           const std::filesystem::path& folder);
  // appVersion with "." -> "_", plus "_debug" for development builds.
  std::string VersionText() const;
};

}  // namespace hearth::tools

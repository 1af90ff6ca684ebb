#pragma once
// Where content lives: file names of the version list and the packs, locally and on the content
// server (docs/content-formats.md). Shared by the resource manager and the content build.
#include <cstdint>
#include <string>
#include <string_view>

namespace hearth::framework {

class ContentLayout {
 public:
  // The signed version list in the read-only or read-write folder.
  static constexpr const char* kVersionListFile = "versionlist.dat";
  // The highest version-list sequence this device has installed, in the read-write folder.
  static constexpr const char* kInstalledSequenceFile = "versionlist.sequence";
  // Packs sit in this sub-folder, locally and on the server.
  static constexpr const char* kPacksFolder = "packs";
  // A pack being downloaded: its final name plus this suffix.
  static constexpr const char* kDownloadSuffix = ".download";

  // "<name>.<sha256>.pack": the pack's file name, content-addressed.
  static std::string PackFileName(std::string_view pack_name, std::string_view sha256);
  // "packs/<file name>": its path under a folder or the update prefix.
  static std::string PackPath(std::string_view pack_name, std::string_view sha256);
  // "versionlist.<8 hex digits of the list's CRC-32>.z": the compressed list on the server.
  static std::string ServerVersionListName(std::int32_t version_list_hash);
  // "GameResourceVersion_<tag>_<ver>.cfg" with tag "and" or "ios".
  static std::string VersionFileName(std::string_view platform_tag, std::string_view ver);
  // True for a name this host writes in the packs folder: a pack file name, or one with the
  // download suffix. Nothing else there is the host's to delete.
  static bool IsPackFileName(std::string_view file_name);
  // Letters, digits, '.', '_' and '-', 1 to 128 characters, not starting with '.'.
  static bool IsValidPackName(std::string_view name);
  // prefix + "/" + path, with exactly one slash between them.
  static std::string JoinUri(std::string_view prefix, std::string_view path);
};

}  // namespace hearth::framework

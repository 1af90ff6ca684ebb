/*
 * Builds the file names, paths and addresses of content and checks names found in the packs
 * folder, as string work that never touches the disk. PackFileName joins name, hash and suffix
 * with dots, and PackPath puts the folder in front. IsPackFileName undoes that from the right,
 * because a pack name may itself contain dots, and hands what remains to IsValidPackName.
 */
#include "framework/resource/content_layout.h"

#include <cstdio>

namespace hearth::framework {

std::string ContentLayout::PackFileName(std::string_view pack_name, std::string_view sha256) {
  std::string name(pack_name);
  name.append(".").append(sha256).append(".pack");
  return name;
}

std::string ContentLayout::PackPath(std::string_view pack_name, std::string_view sha256) {
  return std::string(kPacksFolder) + "/" + PackFileName(pack_name, sha256);
}

std::string ContentLayout::ServerVersionListName(std::int32_t version_list_hash) {
  // Eight digits plus the terminator. The unsigned cast below prints a negative hash as its 32-bit
  // pattern: -1 gives "ffffffff", 255 gives "000000ff".
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<std::uint32_t>(version_list_hash));
  return std::string("versionlist.") + hex + ".z";
}

std::string ContentLayout::VersionFileName(std::string_view platform_tag, std::string_view ver) {
  std::string name = "GameResourceVersion_";
  name.append(platform_tag).append("_").append(ver).append(".cfg");
  return name;
}

bool ContentLayout::IsValidPackName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool ContentLayout::IsPackFileName(std::string_view file) {
  constexpr std::string_view kPackSuffix = ".pack";
  constexpr std::size_t kHexDigits = 64;
  if (file.ends_with(kDownloadSuffix)) file.remove_suffix(std::string_view(kDownloadSuffix).size());
  if (!file.ends_with(kPackSuffix)) return false;
  file.remove_suffix(kPackSuffix.size());
  // The minimum is one name character, the dot and 64 digits, which also keeps the index in range.
  // With "ui" the rest is 67 long, so the dot is looked for at index 2.
  if (file.size() < kHexDigits + 2 || file[file.size() - kHexDigits - 1] != '.') return false;
  for (char c : file.substr(file.size() - kHexDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return IsValidPackName(file.substr(0, file.size() - kHexDigits - 1));
}

std::string ContentLayout::JoinUri(std::string_view prefix, std::string_view path) {
  while (!prefix.empty() && prefix.back() == '/') prefix.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string uri(prefix);
  uri.append("/").append(path);
  return uri;
}

}  // namespace hearth::framework

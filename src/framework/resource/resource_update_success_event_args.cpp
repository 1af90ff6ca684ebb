/*
 * Fills and resets the pooled event for an arrived pack: Fill overwrites all five fields, moving
 * the strings in, and Clear empties them so that no values remain for the next use.
 */
#include "framework/resource/resource_update_success_event_args.h"

#include <utility>

namespace hearth::framework {

ResourceUpdateSuccessEventArgs& ResourceUpdateSuccessEventArgs::Fill(
    std::string name, std::string downloadPath, std::string downloadUri, std::int64_t length,
    std::int64_t compressedLength) {
  Name = std::move(name);
  DownloadPath = std::move(downloadPath);
  DownloadUri = std::move(downloadUri);
  Length = length;
  CompressedLength = compressedLength;
  return *this;
}

void ResourceUpdateSuccessEventArgs::Clear() {
  Name.clear();
  DownloadPath.clear();
  DownloadUri.clear();
  Length = 0;
  CompressedLength = 0;
}

}  // namespace hearth::framework

/*
 * Fills and resets the pooled arguments of a download progress event; Fill takes its strings and
 * user data by value and moves them in.
 */
#include "framework/download_update_event_args.h"

#include <utility>

namespace hearth::framework {

DownloadUpdateEventArgs& DownloadUpdateEventArgs::Fill(std::int32_t serialId,
                                                       std::string downloadPath,
                                                       std::string downloadUri,
                                                       std::int64_t currentLength,
                                                       std::any userData) {
  SerialId = serialId;
  DownloadPath = std::move(downloadPath);
  DownloadUri = std::move(downloadUri);
  CurrentLength = currentLength;
  UserData = std::move(userData);
  return *this;
}

// Empties the user data too, so a pooled object doesn't keep the caller's value alive.
void DownloadUpdateEventArgs::Clear() {
  SerialId = 0;
  DownloadPath = std::string();
  DownloadUri = std::string();
  CurrentLength = 0;
  UserData = std::any();
}

}  // namespace hearth::framework

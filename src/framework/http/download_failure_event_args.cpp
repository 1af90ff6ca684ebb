/*
 * Loads and empties a reusable failure event. Fill takes its strings and user data by value and
 * moves them in, then returns the object so that the call can be chained.
 */
#include "framework/http/download_failure_event_args.h"

#include <utility>

namespace hearth::framework {

DownloadFailureEventArgs& DownloadFailureEventArgs::Fill(std::int32_t serialId,
                                                         std::string downloadPath,
                                                         std::string downloadUri,
                                                         std::string errorMessage,
                                                         std::any userData) {
  SerialId = serialId;
  DownloadPath = std::move(downloadPath);
  DownloadUri = std::move(downloadUri);
  ErrorMessage = std::move(errorMessage);
  UserData = std::move(userData);
  return *this;
}

void DownloadFailureEventArgs::Clear() {
  SerialId = 0;
  DownloadPath = std::string();
  DownloadUri = std::string();
  ErrorMessage = std::string();
  // Destroys the held user data now, so an idle pooled object does not keep it alive.
  UserData = std::any();
}

}  // namespace hearth::framework
